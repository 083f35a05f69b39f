/*
 * Presents a Qt dialog to the language tables. The constructor walks the child widgets once, depth
 * first, and keeps each named widget with its CP1252 name and kind. widgets_ and elements_ run in
 * parallel, so an element index given back to setElementCaption or setElementHint reaches the same
 * widget. TranslateQtDialog takes the current window title as the designed caption and passes the
 * target to the language object.
 */
#include "dialogs/small_translation.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "host/qt_text.h"
#include "lang/zv_lan.h"

namespace rz {

namespace {

// Check boxes, radio buttons and tool buttons do not derive from QPushButton, so their order here
// does not matter. Named widgets of other kinds are still listed, as Other.
DialogElementKind kindOf(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w)) return DialogElementKind::Label;
    if (qobject_cast<const QCheckBox*>(w)) return DialogElementKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w)) return DialogElementKind::RadioButton;
    if (qobject_cast<const QPushButton*>(w)) return DialogElementKind::PushButton;
    if (qobject_cast<const QToolButton*>(w)) return DialogElementKind::SpeedButton;
    if (qobject_cast<const QGroupBox*>(w)) return DialogElementKind::GroupFrame;
    return DialogElementKind::Other;
}

// Depth first in creation order: children() keeps the order the widgets were created in.
void collect(QWidget& parent, std::vector<QWidget*>& out) {
    for (QObject* child : parent.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Separate windows such as child dialogs are skipped together with everything inside them.
        if (w == nullptr || w->isWindow()) continue;
        out.push_back(w);
        collect(*w, out);
    }
}

}  // namespace

QtDialogTranslation::QtDialogTranslation(QWidget& dialog, QString designedCaption)
    : dialog_(dialog), designedCaption_(std::move(designedCaption)) {
    std::vector<QWidget*> all;
    collect(dialog_, all);
    for (QWidget* w : all) {
        // Widgets inside an unnamed container were already collected, so they still count.
        if (w->objectName().isEmpty()) continue;
        widgets_.push_back(w);
        elements_.push_back({toCp1252(w->objectName()), kindOf(w)});
    }
}

std::string QtDialogTranslation::componentName() const { return toCp1252(dialog_.objectName()); }

std::string QtDialogTranslation::designedCaption() const { return toCp1252(designedCaption_); }

void QtDialogTranslation::setCaption(std::string_view caption) { dialog_.setWindowTitle(fromCp1252(caption)); }

std::vector<DialogElement> QtDialogTranslation::elements() const { return elements_; }

void QtDialogTranslation::setElementCaption(std::size_t index, std::string_view caption) {
    if (index >= widgets_.size()) return;
    QWidget* w = widgets_[index];
    const QString text = fromCp1252(caption);
    // QAbstractButton covers push, check, radio and tool buttons. Other kinds take no caption.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    }
}

void QtDialogTranslation::setElementHint(std::size_t index, std::string_view hint) {
    if (index >= widgets_.size()) return;
    // Any listed widget takes a hint, Other included.
    widgets_[index]->setToolTip(fromCp1252(hint));
}

void TranslateQtDialog(const TzvLan& lan, QWidget& dialog) {
    // Only widgets that exist now are collected, so controls added later stay untranslated.
    QtDialogTranslation target(dialog, dialog.windowTitle());
    lan.translateDialog(target);
}

}  // namespace rz
