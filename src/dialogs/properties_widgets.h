#pragma once

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "dialogs/properties_rules.h"
#include "lang/dialog_translation.h"

namespace rz {

// A drop-down list in touch mode: it shows as a large button with the current text, and a
// press opens a pick list with one large button per item. Picking selects the item and
// raises the usual change signals; leaving the pick list changes nothing.
class PropertiesTouchComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PropertiesTouchComboBox(QWidget* parent = nullptr);
    void showPopup() override;
};

// One of the two player lists. Entries carry the contact number under Qt::UserRole; a
// drag is accepted only from the partner list, and a drop reports itself through
// `droppedFromPartner` so the dialog moves the entry by its own rules.
class PropertiesPlayerList : public QListWidget {
    Q_OBJECT
public:
    explicit PropertiesPlayerList(QWidget* parent = nullptr);
    void setPartner(PropertiesPlayerList* partner) { partner_ = partner; }
    // The contact number of an entry.
    static int entryId(const QListWidgetItem* item);
    int selectedId() const;
signals:
    void droppedFromPartner();
    void pressed();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    PropertiesPlayerList* partner_ = nullptr;
};

class ContactStore;

// The contacts' thumbnails for the player lists, each read from the database when its entry is
// first drawn, so that a long contact list opens quickly.
class ThumbnailCache {
public:
    explicit ThumbnailCache(ContactStore* contacts) : contacts_(contacts) {}
    // Null when the contact has no picture.
    const QImage* get(int id);
    // Read again at the next draw (the contact's photo changed).
    void forget(int id) { images_.erase(id); }

private:
    ContactStore* contacts_;
    std::unordered_map<int, std::optional<QImage>> images_;
};

// Draws a player entry: the thumbnail over the default picture, the number in bold, the sex
// symbol, five rating marks (as many lit as the rating), the name cut with an ellipsis, and
// wins, losses and score as "%3d %3d %4d" in a fixed-pitch font. Entries whose number is
// not above 0 stay empty.
class PropertiesEntryDelegate : public QStyledItemDelegate {
public:
    static constexpr int kEntryHeight = 60;
    using Lookup = std::function<const TExtInfo*(int id)>;
    using Thumbnail = std::function<const QImage*(int id)>;  // null when the contact has none
    PropertiesEntryDelegate(Lookup lookup, Thumbnail thumbnail, QImage defaultPicture, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Lookup lookup_;
    Thumbnail thumbnail_;
    QImage defaultPicture_;
};

// Draws a machine entry: its name in bold, centred vertically, with the tick mark. A tap
// anywhere on the row toggles the tick (the list's click handler does it); the delegate
// leaves pointer events alone, as the style's own check box area would toggle it a second
// time on a tap on the square.
class PropertiesMachineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// The language file's view of a dialog built from widgets: the named labels, buttons, check
// boxes, group boxes and tab pages below `dialog`, in creation order.
class PropertiesTranslationTarget : public DialogTranslationTarget {
public:
    PropertiesTranslationTarget(QWidget* dialog, std::string componentName, std::string designedCaption);
    std::string componentName() const override { return componentName_; }
    std::string designedCaption() const override { return designedCaption_; }
    void setCaption(std::string_view caption) override;
    std::vector<DialogElement> elements() const override;
    void setElementCaption(std::size_t index, std::string_view caption) override;
    void setElementHint(std::size_t index, std::string_view hint) override;

private:
    QWidget* dialog_;
    std::string componentName_;
    std::string designedCaption_;
    std::vector<QWidget*> widgets_;
    std::vector<DialogElement> elements_;
};

}  // namespace rz
