/*
 * Implements the touch widgets of the properties dialog. A drop-down's popup is replaced by a
 * modal grid of large buttons. Two player lists trade entries only with each other. Two item
 * delegates paint player and machine rows by hand. A per-contact thumbnail cache avoids rereading
 * pictures, and a bridge lets the language file retitle named child widgets. Player rows carry a
 * contact number under Qt::UserRole, which PropertiesEntryDelegate resolves through its lookup and
 * thumbnail callbacks. A drop between partner lists only emits a signal and leaves the move itself
 * to the dialog.
 */
#include "dialogs/properties_widgets.h"

#include "views/player_pictures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "host/qt_text.h"

namespace rz {

PropertiesTouchComboBox::PropertiesTouchComboBox(QWidget* parent) : QComboBox(parent) {
    setMinimumHeight(48);
}

void PropertiesTouchComboBox::showPopup() {
    QDialog pick(this);
    pick.setObjectName("dlgTouchPick");
    pick.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* grid = new QGridLayout(&pick);
    // More than 8 items go into two columns; for example, with 10 items, item 5 lands at row 5/2 =
    // 2, column 5%2 = 1.
    const int columns = count() > 8 ? 2 : 1;
    for (int i = 0; i < count(); ++i) {
        auto* button = new QPushButton(itemText(i), &pick);
        button->setObjectName(QStringLiteral("pick_%1").arg(i));
        button->setMinimumSize(220, 56);
        button->setCheckable(true);
        button->setChecked(i == currentIndex());
        // The result is shifted by one so that 0, which exec returns when the dialog closes
        // without a pick, stays distinct from item 0.
        connect(button, &QPushButton::clicked, &pick, [&pick, i] { pick.done(i + 1); });
        grid->addWidget(button, i / columns, i % columns);
    }
    const int picked = pick.exec();
    // Only a positive result changes the index, and setCurrentIndex then emits the combo box's
    // change signals. Picking the item that is already current changes nothing.
    if (picked > 0) setCurrentIndex(picked - 1);
}

PropertiesPlayerList::PropertiesPlayerList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// A null item, or data that is not an integer, gives 0, which callers treat as no entry.
int PropertiesPlayerList::entryId(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int PropertiesPlayerList::selectedId() const {
    const auto items = selectedItems();
    return items.isEmpty() ? 0 : entryId(items.front());
}

void PropertiesPlayerList::dragEnterEvent(QDragEnterEvent* event) {
    // Drags are accepted only while a partner is set and the drag started in it; drags within the
    // same list or from anywhere else are refused.
    if (partner_ && event->source() == partner_) event->acceptProposedAction();
    else event->ignore();
}

void PropertiesPlayerList::dragMoveEvent(QDragMoveEvent* event) {
    if (partner_ && event->source() == partner_) event->acceptProposedAction();
    else event->ignore();
}

void PropertiesPlayerList::dropEvent(QDropEvent* event) {
    if (!partner_ || event->source() != partner_) {
        event->ignore();
        return;
    }
    // The entry moves by the dialog's rules; the view's own move is not used.
    event->setDropAction(Qt::IgnoreAction);
    // Because the drop reports IgnoreAction rather than a move, the source list's drag ends
    // without removing its row, so the entry stays put until the dialog moves it.
    event->accept();
    emit droppedFromPartner();
}

void PropertiesPlayerList::mousePressEvent(QMouseEvent* event) {
    emit pressed();
    QListWidget::mousePressEvent(event);
}

void PropertiesPlayerList::focusInEvent(QFocusEvent* event) {
    emit pressed();
    QListWidget::focusInEvent(event);
}

PropertiesEntryDelegate::PropertiesEntryDelegate(Lookup lookup, Thumbnail thumbnail, QImage defaultPicture,
                                                 QObject* parent)
    : QStyledItemDelegate(parent),
      lookup_(std::move(lookup)),
      thumbnail_(std::move(thumbnail)),
      defaultPicture_(std::move(defaultPicture)) {}

QSize PropertiesEntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {300, kEntryHeight};
}

void PropertiesEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const int id = index.data(Qt::UserRole).toInt();
    // Ids of 0 or below, and ids the lookup does not know, paint nothing at all, not even the
    // background.
    const TExtInfo* info = id > 0 ? lookup_(id) : nullptr;
    if (!info) return;
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    painter->fillRect(r, selected ? pal.highlight() : pal.base());
    const QColor textColor = selected ? pal.highlightedText().color() : pal.text().color();

    const int side = kEntryHeight - 8;
    const QRect pic(r.left() + 4, r.top() + 4, side, side);
    if (!defaultPicture_.isNull()) painter->drawImage(pic, defaultPicture_);
    // The thumbnail is drawn over the default picture, so the default shows only for contacts
    // without one.
    if (const QImage* thumb = thumbnail_(id); thumb && !thumb->isNull()) painter->drawImage(pic, *thumb);

    const int x = pic.right() + 8;
    QFont base = option.font;
    base.setPixelSize(15);
    QFont bold = base;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(textColor);
    const QString number = QString::number(info->id);
    const QFontMetrics boldMetrics(bold);
    const QRect topLine(x, r.top() + 2, r.right() - x - 4, r.height() / 2 - 2);
    painter->drawText(topLine, Qt::AlignLeft | Qt::AlignVCenter, number);
    int cursor = x + boldMetrics.horizontalAdvance(number) + 6;

    // Only "m" and "w" get a symbol; any other value leaves the slot blank.
    const QString sexSymbol = info->sex == "m" ? QString(QChar(0x2642)) : info->sex == "w" ? QString(QChar(0x2640)) : QString();
    if (!sexSymbol.isEmpty()) {
        painter->setPen(info->sex == "m" ? QColor(70, 130, 230) : QColor(220, 80, 150));
        painter->drawText(QRect(cursor, topLine.top(), 16, topLine.height()), Qt::AlignCenter, sexSymbol);
    }
    // The cursor advances 20 pixels even without a symbol, so the rating marks sit at the same
    // place on every row.
    cursor += 20;

    // Five rating marks, as many lit as the rating from the left.
    const int mark = 8;
    for (int i = 0; i < 5; ++i) {
        // Each mark is 8 pixels wide with 3 pixels between marks, so mark i starts at cursor +
        // 11·i. A rating of 3 lights marks 0 to 2, a rating of 0 or less lights none, and 5 or
        // more lights all five.
        const QRect m(cursor + i * (mark + 3), topLine.center().y() - mark / 2, mark, mark);
        painter->setPen(Qt::NoPen);
        painter->setBrush(i < info->rating ? QColor(250, 190, 30) : QColor(140, 140, 140, 120));
        painter->drawEllipse(m);
    }
    cursor += 5 * (mark + 3) + 6;

    painter->setPen(textColor);
    painter->setFont(base);
    const QRect nameRect(cursor, topLine.top(), r.right() - cursor - 4, topLine.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(base).elidedText(fromCp1252(info->name), Qt::ElideRight, nameRect.width()));

    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(12);
    painter->setFont(fixed);
    char counters[64];
    // Minimum field widths in a fixed-pitch font keep the columns aligned across rows: 7 wins, 12
    // losses and 340 points give "  7  12  340". Longer numbers widen their field and shift the
    // rest.
    std::snprintf(counters, sizeof counters, "%3d %3d %4d", info->wins, info->losses, info->score);
    const QRect bottomLine(x, r.top() + r.height() / 2, r.right() - x - 4, r.height() / 2 - 2);
    painter->drawText(bottomLine, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(counters));
    if (!info->note.empty()) {
        // Beside the counters, in the warning colour of the prize page.
        const int left = bottomLine.left() + QFontMetrics(fixed).horizontalAdvance(QString::fromLatin1(counters)) + 10;
        const QRect noteRect(left, bottomLine.top(), bottomLine.right() - left, bottomLine.height());
        QFont small = base;
        small.setPixelSize(13);
        small.setItalic(true);
        painter->setFont(small);
        // On a selected row the note takes the highlighted text colour, so it stays readable on
        // the highlight.
        painter->setPen(selected ? textColor : QColor(230, 140, 20));
        painter->drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(small).elidedText(fromCp1252(info->note), Qt::ElideRight, noteRect.width()));
    }
    painter->restore();
}

QSize PropertiesMachineDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {200, 52};
}

bool PropertiesMachineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Returning false leaves presses, releases and double-clicks unhandled by the delegate, so
        // the base class never toggles the check state from them. Other events, such as keys,
        // still go to the base handling.
        return false;
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

void PropertiesMachineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QRect box(r.left() + 10, r.center().y() - 14, 28, 28);
    painter->setPen(QPen(option.palette.text().color(), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    if (ticked) {
        painter->setPen(QPen(QColor(60, 200, 90), 4));
        painter->drawLine(box.left() + 5, box.center().y(), box.center().x() - 2, box.bottom() - 5);
        painter->drawLine(box.center().x() - 2, box.bottom() - 5, box.right() - 4, box.top() + 5);
    }
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->drawText(QRect(box.right() + 12, r.top(), r.right() - box.right() - 16, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

PropertiesTranslationTarget::PropertiesTranslationTarget(QWidget* dialog, std::string componentName,
                                                         std::string designedCaption)
    : dialog_(dialog), componentName_(std::move(componentName)), designedCaption_(std::move(designedCaption)) {
    // findChildren searches recursively, so widgets inside layouts, group boxes and tab pages are
    // all found.
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // Unnamed widgets and Qt's internal "qt_" children cannot be addressed by name and are
        // skipped.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        DialogElementKind kind = DialogElementKind::Other;
        // A widget that matches none of these types and has no true "tabSheet" property is left
        // out.
        if (qobject_cast<QLabel*>(w)) kind = DialogElementKind::Label;
        else if (qobject_cast<QCheckBox*>(w)) kind = DialogElementKind::CheckBox;
        else if (qobject_cast<QRadioButton*>(w)) kind = DialogElementKind::RadioButton;
        else if (qobject_cast<QPushButton*>(w)) kind = DialogElementKind::PushButton;
        else if (qobject_cast<QGroupBox*>(w)) kind = DialogElementKind::GroupFrame;
        else if (w->property("tabSheet").toBool()) kind = DialogElementKind::TabSheet;
        if (kind == DialogElementKind::Other) continue;
        // widgets_ and elements_ grow together, so an element's index in elements() is also its
        // index in widgets_.
        widgets_.push_back(w);
        elements_.push_back({toCp1252(w->objectName()), kind});
    }
}

void PropertiesTranslationTarget::setCaption(std::string_view caption) {
    dialog_->setWindowTitle(fromCp1252(caption));
}

std::vector<DialogElement> PropertiesTranslationTarget::elements() const { return elements_; }

void PropertiesTranslationTarget::setElementCaption(std::size_t index, std::string_view caption) {
    if (index >= widgets_.size()) return;
    QWidget* w = widgets_[index];
    const QString text = fromCp1252(caption);
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(text);
    else if (elements_[index].kind == DialogElementKind::TabSheet) {
        // A tab page's direct parent is not the QTabWidget itself, so the loop climbs to the
        // nearest QTabWidget ancestor and stops there. If w is not one of its pages, indexOf gives
        // -1 and nothing changes.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
                const int i = tabs->indexOf(w);
                if (i >= 0) tabs->setTabText(i, text);
                break;
            }
        }
    }
}

void PropertiesTranslationTarget::setElementHint(std::size_t index, std::string_view hint) {
    if (index < widgets_.size()) widgets_[index]->setToolTip(fromCp1252(hint));
}

const QImage* ThumbnailCache::get(int id) {
    auto it = images_.find(id);
    if (it == images_.end()) {
        std::optional<QImage> picture;
        QImage image;
        // Without a contact store, or when reading fails or yields an empty image, the entry stays
        // empty.
        if (contacts_ && ReadThumbnail(*contacts_, id, image) && !image.isNull()) picture = std::move(image);
        // Misses are stored too, so a contact without a picture is not read again at every paint
        // until forget removes it.
        it = images_.emplace(id, std::move(picture)).first;
    }
    // The pointer refers into the map and stays valid until that id is forgotten or the cache is
    // destroyed, since std::unordered_map keeps element addresses across rehashing.
    return it->second ? &*it->second : nullptr;
}

}  // namespace rz
