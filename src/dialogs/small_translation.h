#pragma once

#include <QString>

#include <string>
#include <vector>

#include "lang/dialog_translation.h"

class QWidget;

namespace rz {

class TzvLan;

// A Qt dialog as the language tables see it: its object name is the section name, its
// window title the caption, and every named child widget an element. Labels, push buttons,
// check boxes, radio buttons, tool buttons (speed buttons) and group boxes take texts; a
// group box takes its caption only, as the language file has no hint for a frame.
class QtDialogTranslation : public DialogTranslationTarget {
public:
    QtDialogTranslation(QWidget& dialog, QString designedCaption);

    std::string componentName() const override;
    std::string designedCaption() const override;
    void setCaption(std::string_view caption) override;
    std::vector<DialogElement> elements() const override;
    void setElementCaption(std::size_t index, std::string_view caption) override;
    void setElementHint(std::size_t index, std::string_view hint) override;

private:
    QWidget& dialog_;
    QString designedCaption_;
    std::vector<QWidget*> widgets_;
    std::vector<DialogElement> elements_;
};

// Applies the dialog's section of the language file to a dialog built with its German
// texts; the window title is taken as the designed caption.
void TranslateQtDialog(const TzvLan& lan, QWidget& dialog);

}  // namespace rz
