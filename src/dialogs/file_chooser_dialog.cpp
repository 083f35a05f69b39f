#include "dialogs/file_chooser_dialog.h"

#include "dialogs/small_buttons.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "host/qt_text.h"

namespace rz {

namespace {

constexpr int kThumbnailSide = 64;

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

TfrmDlgSelectFile::TfrmDlgSelectFile(const QString& folder, const QString& filter, int flags, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), filter_(filter + QLatin1Char('|')), flags_(flags) {
    setObjectName(QStringLiteral("frmDlgSelectFile"));
    auto* layout = new QVBoxLayout(this);
    if ((flags_ & select_file::kPathBar) != 0) {
        pathBar_ = new QWidget(this);
        pathBar_->setObjectName(QStringLiteral("pnlPath"));
        pathLayout_ = new QHBoxLayout(pathBar_);
        pathLayout_->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pathBar_);
    }
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lvFiles"));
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
    connect(ok, &QPushButton::clicked, this, [this] { done(kModalOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kModalAbort); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmDlgSelectFile::activate);

    resize(600, 500);
    listFolder(folder.isEmpty() ? QDir::rootPath() : folder);
}

bool TfrmDlgSelectFile::matchesFilter(const QString& fileName) const {
    const int dot = static_cast<int>(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot < 0) return false;
    return filter_.contains(fileName.mid(dot).toLower());
}

void TfrmDlgSelectFile::listFolder(const QString& folder) {
    folder_ = withSlash(folder);
    setWindowTitle(folder_);
    list_->clear();
    QDir dir(folder_);
    const QFileInfoList found =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    QFileIconProvider icons;
    for (const QFileInfo& info : found) {
        const QString name = info.fileName();
        if (!fitsCp1252(name)) continue;
        const bool isFolder = info.isDir();
        if (isFolder ? (flags_ & select_file::kFolders) == 0 : !matchesFilter(name)) continue;
        auto* item = new QListWidgetItem(name, list_);
        item->setData(kFolderRole, isFolder);
        if (!isFolder && (flags_ & select_file::kThumbnails) != 0) {
            QImageReader reader(info.absoluteFilePath());
            const QSize size = reader.size();
            // Only plausible pictures are decoded, and only at thumbnail size.
            if (size.isValid() && size.width() <= 16384 && size.height() <= 16384) {
                reader.setScaledSize(size.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio));
                const QImage thumb = reader.read();
                if (!thumb.isNull()) item->setIcon(QIcon(QPixmap::fromImage(thumb)));
            }
            item->setSizeHint(QSize(0, kThumbnailSide + 8));
        } else if ((flags_ & select_file::kShellIcons) != 0) {
            item->setIcon(icons.icon(info));
        }
    }
    fillPathBar();
}

void TfrmDlgSelectFile::levelUp() {
    // A root ("/") has no parent to go to.
    if (folder_.size() <= 1) return;
    QDir dir(folder_);
    if (dir.cdUp()) listFolder(dir.absolutePath());
}

void TfrmDlgSelectFile::fillPathBar() {
    if (pathLayout_ == nullptr) return;
    while (QLayoutItem* item = pathLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    const auto addPart = [&](const QString& caption, const QString& target, int index) {
        auto* button = new QPushButton(caption, pathBar_);
        button->setObjectName(QStringLiteral("btnPath") + QString::number(index));
        pathLayout_->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, target] { listFolder(target); });
    };
    addPart(QStringLiteral("/"), path, 0);
    int index = 1;
    for (const QString& part : parts) {
        path += part + QLatin1Char('/');
        addPart(part, path, index++);
    }
    pathLayout_->addStretch();
}

QStringList TfrmDlgSelectFile::entries() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
}

bool TfrmDlgSelectFile::selectEntry(const QString& name) {
    const auto found = list_->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list_->setCurrentItem(found.front());
    return true;
}

void TfrmDlgSelectFile::activateEntry(const QString& name) {
    const auto found = list_->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) activate(found.front());
}

void TfrmDlgSelectFile::activate(QListWidgetItem* item) {
    if (item == nullptr) return;
    list_->setCurrentItem(item);
    if (item->data(kFolderRole).toBool()) {
        listFolder(folder_ + item->text());
    } else {
        done(kModalOK);
    }
}

QString TfrmDlgSelectFile::chosenPath() const {
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr || !item->isSelected()) return {};
    return folder_ + item->text();
}

int FileChoice(QWidget* owner, const std::string& folder, const std::string& filter, int flags, std::string& path,
               const ModalRunner& runner) {
    TfrmDlgSelectFile dialog(fromCp1252(folder), fromCp1252(filter), flags, owner);
    const int result = runner(dialog);
    if (result == kModalOK) {
        const QString chosen = dialog.chosenPath();
        if (!chosen.isEmpty()) path = toCp1252(chosen);
    }
    return result;
}

}  // namespace rz
