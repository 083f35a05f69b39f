#pragma once

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rz {

// The on-screen text prompt: a prompt line, one edit field and a touch keyboard in the
// layout of the language index (German QWERTZ or English QWERTY) with shift, backspace,
// space, OK and cancel. The physical keyboard types into the same field; Enter confirms,
// Esc cancels. In masked mode the field shows only bullets. Only characters that
// Windows-1252 can hold are taken, so the text always survives the trip to the program.
//
// Object names: "lPrompt", "edText", "btnShift", "btnBackspace", "btnSpace", "btnOK",
// "btnCancel", and one "key_<c>" per character key, <c> being its unshifted character.
// Shift holds for one character.
class TfrmTextPrompt : public QDialog {
    Q_OBJECT
public:
    TfrmTextPrompt(const QString& prompt, const QString& text, bool password, int languageIndex,
                   QWidget* parent = nullptr);

    QString text() const;
    bool isMasked() const;
    bool isShifted() const;

    void setVisible(bool visible) override;

private:
    void typeKey(std::size_t index);
    void setShifted(bool shifted);

    struct CharacterKey {
        QPushButton* button;
        QString plain;
        QString shifted;
    };

    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* shift_;
    std::vector<CharacterKey> keys_;
};

// Shows the prompt modally. Returns 1 when confirmed, with the entered text (Windows-1252
// bytes) in text; 0 otherwise, text left as it was.
int ShowTextPrompt(std::string_view prompt, std::string& text, bool password, int languageIndex,
                   QWidget* parent = nullptr);

}  // namespace rz
