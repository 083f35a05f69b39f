/*
 * Runs a modal, touch-sized file picker that shows one folder at a time. The constructor builds
 * the widgets, parses the extension list once into extensions_, then opens the starting folder and
 * may preselect a file. openFolder stores folder_ and calls fill, which rebuilds every row and
 * keeps each row's absolute path and folder flag in item roles. A click on a folder row queues
 * openFolder; a click on a file only makes it current. Activation or OK goes through
 * chooseSelected, which stores chosen_ and accepts. updateOk runs after every refill and
 * current-row change, so OK is enabled only while a file row is current.
 */
#include "host/file_selection.h"

#include "host/extension_list.h"
#include "host/qt_text.h"
#include "host/theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace rz {

TfrmFileSelection::TfrmFileSelection(const QString& title, const QString& initialName,
                                     std::string_view extensionList, int languageIndex, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), extensions_(parseExtensionList(extensionList)) {
    setObjectName("frmFileSelection");
    setModal(true);
    setWindowTitle(title);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // The minimum of 720x540 is shrunk to the screen less a margin on each side, so it never
    // exceeds the maximum: a 640x480 screen with margin 20 gives 600x440 for both.
    const QSize room = metrics.screen - QSize(2 * metrics.margin, 2 * metrics.margin);
    setMinimumSize(QSize(720, 540).boundedTo(room));
    setMaximumSize(room);
    // Language index 0 selects the German captions; any other value selects English.
    const bool german = languageIndex == 0;

    title_ = new QLabel(title, this);
    title_->setObjectName("lTitle");
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName("lFolder");
    folderLabel_->setWordWrap(true);

    list_ = new QListWidget(this);
    list_->setObjectName("lvFiles");
    list_->setUniformItemSizes(true);
    list_->setIconSize(QSize(metrics.touch - 8, metrics.touch - 8));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(list_, &QListWidget::itemClicked, this, &TfrmFileSelection::rowTouched);
    connect(list_, &QListWidget::itemActivated, this, &TfrmFileSelection::rowActivated);
    // This keeps OK in step with the current row, including when clear() in fill removes that row.
    connect(list_, &QListWidget::currentItemChanged, this, [this] { updateOk(); });

    up_ = new QPushButton(german ? QStringLiteral("Ordner hoch") : QStringLiteral("Up"), this);
    up_->setObjectName("btnUp");
    // With auto-default off, Enter is not turned into a click of whichever button last had the
    // focus.
    up_->setAutoDefault(false);
    connect(up_, &QPushButton::clicked, this, [this] {
        QDir dir(folder_);
        // cdUp fails at the root and the folder then stays as it is; openFolder also disables the
        // button there.
        if (dir.cdUp())
            openFolder(dir.absolutePath());
    });
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName("btnOK");
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &TfrmFileSelection::chooseSelected);
    auto* cancel = new QPushButton(german ? QStringLiteral("Abbrechen") : QStringLiteral("Abort"), this);
    cancel->setObjectName("btnCancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* button : {up_, ok_, cancel})
        button->setMinimumWidth(3 * metrics.touch);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(up_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics.margin, metrics.margin, metrics.margin, metrics.margin);
    layout->setSpacing(metrics.spacing);
    layout->addWidget(title_);
    layout->addWidget(folderLabel_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // Choosing the start folder: for example, "C:/Pics/a.png" with an existing C:/Pics opens
    // C:/Pics and remembers the file's absolute path. An empty name or a missing folder opens the
    // home folder.
    QString preselect;
    QString start;
    const QFileInfo initial(initialName);
    if (!initialName.isEmpty() && initial.isDir()) {
        start = initial.absoluteFilePath();
    } else if (!initialName.isEmpty() && initial.absoluteDir().exists()) {
        start = initial.absolutePath();
        preselect = initial.absoluteFilePath();
    } else {
        start = QDir::homePath();
    }
    openFolder(start);
    // Preselection only succeeds when fill listed the file, that is, when the file exists and
    // passed the code page and extension filters.
    if (!preselect.isEmpty()) {
        for (int i = 0; i < list_->count(); ++i) {
            if (list_->item(i)->data(kPathRole).toString() == preselect) {
                list_->setCurrentRow(i);
                break;
            }
        }
    }
    updateOk();
}

void TfrmFileSelection::openFolder(const QString& folder) {
    // The path is made absolute so that isRoot, cdUp and the paths stored in the rows all refer to
    // the same form.
    folder_ = QDir(folder).absolutePath();
    folderLabel_->setText(QDir::toNativeSeparators(folder_));
    up_->setEnabled(!QDir(folder_).isRoot());
    fill();
}

void TfrmFileSelection::fill() {
    list_->clear();
    const QDir dir(folder_);
    // Only readable folders and files are listed, without "." and "..", folders first and then by
    // name ignoring case. QDir::Hidden is not given, so hidden entries are left out.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable,
                                                    QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Both the name and the full path must fit Windows-1252, because the chosen path is handed
        // back through toCp1252, where unfit characters would become '?'.
        if (!fitsCp1252(name) || !fitsCp1252(entry.absoluteFilePath()))
            continue;
        const bool isFolder = entry.isDir();
        // Folders are shown whatever their extension. An empty extension list lets every file
        // through.
        if (!isFolder && !matchesExtension(toCp1252(name), extensions_))
            continue;
        auto* item = new QListWidgetItem(isFolder ? folderIcon : fileIcon, name, list_);
        item->setData(kPathRole, entry.absoluteFilePath());
        item->setData(kFolderRole, isFolder);
        // Only the height counts here; each row is 60 pixels high.
        item->setSizeHint(QSize(0, 60));
    }
    // clear() removed the current row, so OK goes back to disabled until a file is picked.
    updateOk();
}

// The list is refilled only after the touch has been handled: the row that was touched
// must outlive the signal that reports it.
void TfrmFileSelection::rowTouched(QListWidgetItem* item) {
    // A file row is ignored here because the list's own selection already makes it current.
    if (!item || !item->data(kFolderRole).toBool())
        return;
    const QString path = item->data(kPathRole).toString();
    // openFolder refills the list and deletes the item whose signal is still being emitted. The
    // path is therefore copied by value and the open is queued until after the signal.
    QMetaObject::invokeMethod(this, [this, path] { openFolder(path); }, Qt::QueuedConnection);
}

void TfrmFileSelection::rowActivated(QListWidgetItem* item) {
    if (!item)
        return;
    if (item->data(kFolderRole).toBool()) {
        // Activating a folder opens it through the same queued path as a single touch.
        rowTouched(item);
        return;
    }
    // The activated item is made current so that chooseSelected reads it.
    list_->setCurrentItem(item);
    chooseSelected();
}

void TfrmFileSelection::chooseSelected() {
    const QListWidgetItem* item = list_->currentItem();
    // With no current row or with a folder current, nothing is chosen and the dialog stays open.
    if (!item || item->data(kFolderRole).toBool())
        return;
    chosen_ = item->data(kPathRole).toString();
    accept();
}

void TfrmFileSelection::updateOk() {
    const QListWidgetItem* item = list_->currentItem();
    ok_->setEnabled(item && !item->data(kFolderRole).toBool());
}

int ShowFileSelection(std::string_view title, std::string& name, std::string_view extensionList, int /*flags*/,
                      int languageIndex, QWidget* parent) {
    TfrmFileSelection dialog(fromCp1252(title), fromCp1252(name), extensionList, languageIndex, parent);
    // On rejection or an empty choice, name is left untouched and the result is 0.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenName().isEmpty())
        return 0;
    name = toCp1252(dialog.chosenName());
    return 1;
}

}  // namespace rz
