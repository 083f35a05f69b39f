/*
 * Shows a frameless dialog that lists one folder's entries and lets the user move through folders
 * and pick a file. The constructor builds the caption, the optional path bar, the list and the
 * buttons from the flag bits, then lists the start folder. Every move between folders goes through
 * listFolder: a double click on a folder, the level-up button and the path-bar buttons all call
 * it. listFolder resets folder_, refills the list and rebuilds the path bar. FileChoice runs the
 * dialog and, on OK, reads chosenPath, converting text through fromCp1252 and toCp1252 in both
 * directions.
 */
#include "dialogs/file_chooser_dialog.h"

#include "dialogs/small_buttons.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "host/dialog_caption.h"
#include "host/qt_text.h"
#include "host/theme.h"

#include <algorithm>

namespace rz {

namespace {

constexpr int kThumbnailSide = 64;

// Makes sure the folder ends in exactly one added "/", so that folder_ + name is a path: "/tmp"
// becomes "/tmp/", while "/" stays "/".
QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

TfrmDlgSelectFile::TfrmDlgSelectFile(const QString& folder, const QString& filter, int flags, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), filter_(filter + QLatin1Char('|')), flags_(flags) {
    setObjectName(QStringLiteral("frmDlgSelectFile"));
    auto* layout = new QVBoxLayout(this);
    // The caption is the listed folder; a deep one shows its end.
    layout->addWidget(new DialogCaption(*this, Qt::ElideLeft));
    if ((flags_ & select_file::kPathBar) != 0) {
        pathBar_ = new QWidget(this);
        pathBar_->setObjectName(QStringLiteral("pnlPath"));
        pathLayout_ = new QHBoxLayout(pathBar_);
        pathLayout_->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pathBar_);
    }
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lvFiles"));
    // Thumbnail mode uses 64-pixel icons; every other mode uses 32.
    const int iconSide = (flags_ & select_file::kThumbnails) != 0 ? kThumbnailSide : 32;
    list_->setIconSize(QSize(iconSide, iconSide));
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout();
    if ((flags_ & select_file::kLevelUp) != 0) {
        up_ = new QPushButton(QStringLiteral("One Level Up"), this);
        up_->setObjectName(QStringLiteral("btnUp"));
        buttons->addWidget(up_);
        connect(up_, &QPushButton::clicked, this, &TfrmDlgSelectFile::levelUp);
    }
    buttons->addStretch();
    auto [ok, cancel] = AddOkCancel(this, buttons, true);
    ok->setDefault(false);  // Enter opens the selected folder or file instead
    layout->addLayout(buttons);
    // OK closes even without a selection; chosenPath then returns empty, and FileChoice leaves the
    // caller's path untouched.
    connect(ok, &QPushButton::clicked, this, [this] { done(kModalOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kModalAbort); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmDlgSelectFile::activate);

    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // The dialog may not grow past the screen less one margin on each side. The 720x520 start size
    // is cut to fit: an 800x480 screen with margin 10 gives room 780x460, so the dialog opens at
    // 720x460.
    const QSize room = metrics.screen - QSize(2 * metrics.margin, 2 * metrics.margin);
    setMaximumSize(room);
    resize(QSize(720, 520).boundedTo(room));
    // An empty start folder means the file system root.
    listFolder(folder.isEmpty() ? QDir::rootPath() : folder);
}

bool TfrmDlgSelectFile::matchesFilter(const QString& fileName) const {
    // The extension runs from the last dot and keeps the dot, then is lower-cased and searched as
    // a substring of the filter text. For example, "Photo.JPG" gives ".jpg", which a filter such
    // as "*.jpg;*.png|" contains. A name without a dot never matches.
    const int dot = static_cast<int>(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot < 0) return false;
    return filter_.contains(fileName.mid(dot).toLower());
}

void TfrmDlgSelectFile::listFolder(const QString& folder) {
    // folder_ is replaced first, because the title, the path bar and later joins in activate and
    // chosenPath all read it.
    folder_ = withSlash(folder);
    setWindowTitle(folder_);
    list_->clear();
    QDir dir(folder_);
    const QFileInfoList found =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    QFileIconProvider icons;
    for (const QFileInfo& info : found) {
        const QString name = info.fileName();
        // Names that fitsCp1252 rejects are skipped, because a chosen path is later turned back
        // into 8-bit text by toCp1252.
        if (!fitsCp1252(name)) continue;
        const bool isFolder = info.isDir();
        // Folders appear only with kFolders set; files appear only when their extension passes
        // matchesFilter.
        if (isFolder ? (flags_ & select_file::kFolders) == 0 : !matchesFilter(name)) continue;
        auto* item = new QListWidgetItem(name, list_);
        // Storing the folder bit on each row lets activate decide between descending and finishing
        // without asking the file system again.
        item->setData(kFolderRole, isFolder);
        if (!isFolder && (flags_ & select_file::kThumbnails) != 0) {
            QImageReader reader(info.absoluteFilePath());
            const QSize size = reader.size();
            // Only plausible pictures are decoded, and only at thumbnail size.
            if (size.isValid() && size.width() <= 16384 && size.height() <= 16384) {
                // Keeps the aspect ratio inside the 64-pixel square: a 640x480 picture is decoded
                // at 64x48.
                reader.setScaledSize(size.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio));
                const QImage thumb = reader.read();
                if (!thumb.isNull()) item->setIcon(QIcon(QPixmap::fromImage(thumb)));
            }
            // The row height is fixed even when the picture could not be read, so all file rows in
            // thumbnail mode are the same height.
            item->setSizeHint(QSize(0, kThumbnailSide + 8));
        } else if ((flags_ & select_file::kShellIcons) != 0) {
            item->setIcon(icons.icon(info));
        }
    }
    // Runs after folder_ is set, because the path bar is built from it.
    fillPathBar();
}

void TfrmDlgSelectFile::levelUp() {
    // A root ("/") has no parent to go to.
    if (folder_.size() <= 1) return;
    QDir dir(folder_);
    // If cdUp fails, the current listing stays. absolutePath carries no trailing slash; listFolder
    // adds it.
    if (dir.cdUp()) listFolder(dir.absolutePath());
}

void TfrmDlgSelectFile::fillPathBar() {
    // Without kPathBar there is no layout, so there is nothing to build.
    if (pathLayout_ == nullptr) return;
    // Removes the previous folder's buttons. Deleting each widget also drops its clicked
    // connection.
    while (QLayoutItem* item = pathLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    QFont font = this->font();
    font.setPixelSize(metrics.buttonText);
    const QFontMetrics measure(font);
    // A button's caption plus the theme's padding and border.
    const auto buttonWidth = [&](const QString& caption) {
        // The width is the text advance plus fixed padding, but never less than the touch size.
        // For example, a 50-pixel caption gives 50 + 34 + 4 = 88.
        return std::max(metrics.touch, measure.horizontalAdvance(caption) + 2 * (14 + 3) + 4);
    };
    const auto addPart = [&](const QString& caption, const QString& target, const QString& name) {
        auto* button = new QPushButton(caption, pathBar_);
        button->setObjectName(name);
        // The one- and two-character captions ("/" and the ellipsis) are widened to the touch
        // size.
        if (caption.size() <= 2) button->setMinimumWidth(metrics.touch);
        pathLayout_->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, target] { listFolder(target); });
    };

    // Each folder's caption is shortened in its middle to a part of the bar, and the bar
    // shows as many of the innermost folders as fit; a "..." button leads to the folder
    // above the first one shown.
    const QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // maximumWidth was set to the screen room in the constructor, so the bar's room follows the
    // screen.
    const int room = maximumWidth() - 4 * metrics.margin;
    QStringList captions;
    QStringList targets;
    // Each target is the path up to and including its part. For "/home/user/", the targets are
    // "/home/" and "/home/user/".
    QString path = QStringLiteral("/");
    for (const QString& part : parts) {
        path += part + QLatin1Char('/');
        captions << measure.elidedText(part, Qt::ElideMiddle, room / 3);
        targets << path;
    }
    const QString more = QString(QChar(0x2026));
    // Space for the root button, the "..." button and their spacing is reserved up front, whether
    // or not "..." ends up shown.
    int used = buttonWidth(QStringLiteral("/")) + buttonWidth(more) + 2 * pathLayout_->spacing();
    auto first = static_cast<int>(captions.size());
    // Walks outward from the innermost folder while the buttons fit, so first ends at the
    // outermost part shown. For example, with five parts where only the last two fit, first is 3
    // and "..." opens targets[2].
    while (first > 0) {
        const int width = buttonWidth(captions[first - 1]) + pathLayout_->spacing();
        if (used + width > room) break;
        used += width;
        --first;
    }
    addPart(QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("btnPath0"));
    if (first > 0) addPart(more, targets[first - 1], QStringLiteral("btnPathMore"));
    for (auto i = first; i < captions.size(); ++i) {
        // Buttons are numbered by depth, starting with btnPath1 for the outermost folder, so a
        // folder's object name does not depend on how many folders are hidden.
        addPart(captions[i], targets[i], QStringLiteral("btnPath") + QString::number(i + 1));
        // The button just added is the layout's last item; its tooltip gives the full, unshortened
        // folder name.
        pathLayout_->itemAt(pathLayout_->count() - 1)->widget()->setToolTip(parts[i]);
    }
    // The trailing stretch keeps the buttons packed to the left.
    pathLayout_->addStretch();
}

QStringList TfrmDlgSelectFile::entries() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
}

bool TfrmDlgSelectFile::selectEntry(const QString& name) {
    // Only an exact, case-sensitive match counts; with duplicates, the first row is used.
    const auto found = list_->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list_->setCurrentItem(found.front());
    return true;
}

void TfrmDlgSelectFile::activateEntry(const QString& name) {
    const auto found = list_->findItems(name, Qt::MatchExactly);
    // An unlisted name does nothing.
    if (!found.isEmpty()) activate(found.front());
}

void TfrmDlgSelectFile::activate(QListWidgetItem* item) {
    if (item == nullptr) return;
    // Making the row current is what lets chosenPath return it after done.
    list_->setCurrentItem(item);
    if (item->data(kFolderRole).toBool()) {
        // listFolder appends the slash, so descending again keeps paths well formed.
        listFolder(folder_ + item->text());
    } else {
        done(kModalOK);
    }
}

QString TfrmDlgSelectFile::chosenPath() const {
    const QListWidgetItem* item = list_->currentItem();
    // A current row is not enough; it must also be selected. Right after a folder change the list
    // has no current row, so the result is empty.
    if (item == nullptr || !item->isSelected()) return {};
    return folder_ + item->text();
}

int FileChoice(QWidget* owner, const std::string& folder, const std::string& filter, int flags, std::string& path,
               const ModalRunner& runner) {
    // The 8-bit folder and filter are turned into QString before the dialog sees them.
    TfrmDlgSelectFile dialog(fromCp1252(folder), fromCp1252(filter), flags, owner);
    const int result = runner(dialog);
    if (result == kModalOK) {
        const QString chosen = dialog.chosenPath();
        // An empty choice leaves path as the caller passed it, even though the result is OK.
        if (!chosen.isEmpty()) path = toCp1252(chosen);
    }
    return result;
}

}  // namespace rz
