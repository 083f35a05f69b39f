/*
 * A touch drop-down and the window it opens. TouchPickList is a button that keeps a string list
 * and a selected index. A press runs a TouchPickDialog through the modal runner, and an accepted
 * choice goes through pick(), which is the only path that emits picked(). The setters and
 * insertItem move the index without a signal. The dialog closes accepted on the first row tapped
 * and records that row, while its X button rejects it.
 */
#include "dialogs/small_touch_list.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "host/theme.h"

namespace rz {

TouchPickList::TouchPickList(QWidget* parent) : QPushButton(parent) {
    setMinimumHeight(CurrentThemeMetrics().touch);
    setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
    connect(this, &QPushButton::clicked, this, &TouchPickList::openPickList);
}

void TouchPickList::setItems(const QStringList& items) {
    items_ = items;
    // Replacing the items always clears the selection and the shown text, even if the old text is
    // among the new items.
    setCurrentIndex(-1);
}

void TouchPickList::insertItem(int index, const QString& item) {
    // An index out of range appends, so the item goes at count().
    if (index < 0 || index > count()) index = count();
    items_.insert(index, item);
    // Shifting the index keeps the same item selected; e.g. with index 2, an insert at 1 makes it
    // 3.
    if (index_ >= index) ++index_;
}

void TouchPickList::setCurrentIndex(int index) {
    // For example, with three items, index 5 gives -1 and an empty text.
    index_ = (index >= 0 && index < count()) ? index : -1;
    setText(index_ >= 0 ? items_[index_] : QString());
}

void TouchPickList::setCurrentText(const QString& text) {
    // indexOf gives -1 for a text that is no item, yet the text is still shown.
    index_ = static_cast<int>(items_.indexOf(text));
    setText(text);
}

void TouchPickList::pick(int index) {
    // An out-of-range index changes nothing and emits no signal.
    if (index < 0 || index >= count()) return;
    setCurrentIndex(index);
    emit picked(index);
}

void TouchPickList::openPickList() {
    if (items_.isEmpty()) return;
    TouchPickDialog dialog(items_, index_, columns_, window());
    // Tests answer through runner_. Only an accepted dialog with a real row picks.
    if (runner_(dialog) == QDialog::Accepted && dialog.pickedIndex() >= 0) pick(dialog.pickedIndex());
}

TouchPickDialog::TouchPickDialog(const QStringList& items, int current, int columns, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TouchPickDialog"));
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // Each column cell is two touch heights wide.
    const int cell = 2 * metrics.touch;
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lvItems"));
    list_->addItems(items);
    if (columns > 1) {
        // Several columns: the items flow left to right in cells of equal width.
        list_->setViewMode(QListView::IconMode);
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setMovement(QListView::Static);
        list_->setResizeMode(QListView::Adjust);
        list_->setGridSize(QSize(cell, metrics.touch + 12));
        // Room for every column beside the scroll bar.
        list_->setMinimumWidth(cell * columns + metrics.touch + 2 * 4 + 8);
    }
    // The current item is highlighted only when it is a valid row.
    if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);
    layout->addWidget(list_);
    auto* cancel = new QPushButton(QStringLiteral("X"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        picked_ = list_->row(item);
        accept();
    });
    // Example: touch 48 and two columns give 96·2+48+40 = 280 wide. A single column is 320. Either
    // size is kept inside the screen less a margin on each side.
    resize(QSize(columns > 1 ? cell * columns + metrics.touch + 40 : 320, 480)
               .boundedTo(metrics.screen - QSize(2 * metrics.margin, 2 * metrics.margin)));
}

}  // namespace rz
