#pragma once

#include <QPushButton>
#include <QStringList>

#include "dialogs/small_modal.h"

class QListWidget;

namespace rz {

// A drop-down list in touch mode: a large button showing the current text; a press opens a
// touch pick list with one big row per item, and picking an item raises picked(). Setting
// the index from code raises nothing, so only the operator's choice counts as a change.
// The shown text may also be a text that is no item (a stored country not in the list).
class TouchPickList : public QPushButton {
    Q_OBJECT
public:
    explicit TouchPickList(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    const QStringList& items() const { return items_; }
    void insertItem(int index, const QString& item);
    int count() const { return static_cast<int>(items_.size()); }

    // -1 for no selection; an index outside the items clears the selection.
    int currentIndex() const { return index_; }
    void setCurrentIndex(int index);
    // Shows a text without selecting an item (the index becomes the matching item or -1).
    void setCurrentText(const QString& text);
    QString currentText() const { return text(); }

    // The pick list shows its items in this many columns (the day list uses two).
    void setColumns(int columns) { columns_ = columns < 1 ? 1 : columns; }
    void setModalRunner(ModalRunner runner) { runner_ = std::move(runner); }

    // As if the operator had picked the item: selects it and raises picked().
    void pick(int index);

signals:
    void picked(int index);

private:
    void openPickList();

    QStringList items_;
    int index_ = -1;
    int columns_ = 1;
    ModalRunner runner_ = ExecRunner();
};

// The pick list window that TouchPickList opens. Object names "lvItems", "btnCancel".
class TouchPickDialog : public QDialog {
    Q_OBJECT
public:
    TouchPickDialog(const QStringList& items, int current, int columns, QWidget* parent = nullptr);
    int pickedIndex() const { return picked_; }
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
    int picked_ = -1;
};

}  // namespace rz
