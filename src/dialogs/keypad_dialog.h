#pragma once

#include <QDialog>
#include <QString>

#include "dialogs/small_modal.h"

class QGroupBox;
class QLabel;

namespace rz {

// The numeric keypad: a framed heading, the value in large bold type, the keys "1" ... "9",
// "0", "00" and "Löschen" ("Delete"), "OK" and "Abbrechen" ("Abort"); German texts for
// language index 0, English for any other. The first key pressed replaces the shown value,
// as does the first key after OK put a limit in place of a value outside the limits.
//
// Object names: "gbHeading", "lValue", "btnKey0" ... "btnKey9", "btnKey00", "btnDelete",
// "btnOK", "btnCancel".
class TfrmDlgNumbers : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgNumbers(int languageIndex, QWidget* parent = nullptr);

    void setHeading(const QString& heading);
    // Both 0: no limits.
    void setLimits(int upper, int lower);
    void setValue(int value);
    QString valueText() const;
    bool replacesOnNextKey() const { return replaceNext_; }

    // A key: "0" ... "9", "00", or anything else for "Löschen".
    void pressKey(const QString& key);
    // The OK button: closes with OK unless the value lies outside the limits.
    void confirm();
    // The shown text as a whole number; false when it is none (too long for 32 bits).
    bool parsedValue(int& out) const;

private:
    void showText(const QString& text);

    QGroupBox* heading_;
    QLabel* value_;
    bool replaceNext_ = true;
    int upper_ = 0;
    int lower_ = 0;
};

// Number entry: shows the keypad on owner with the caption, heading, limits and value. On OK
// the value becomes the entered number (unchanged when the text is no number). Returns the
// modal result.
int NumberEntry(QWidget* owner, const QString& caption, const QString& heading, int upper, int lower, int& value,
                int languageIndex, const ModalRunner& runner = ExecRunner());

}  // namespace rz
