#pragma once

#include <QDialog>

#include <string_view>
#include <vector>

class QLabel;
class QPushButton;

namespace rz {

// The button kinds of the message and question box; the value is the bit of the kind
// in a button set (Yes + Abort = 1 << 0 | 1 << 4 = 17).
enum class MessageButton {
    Yes = 0, No = 1, OK = 2, Cancel = 3, Abort = 4, Retry = 5,
    Ignore = 6, All = 7, NoToAll = 8, YesToAll = 9, Help = 10,
};

constexpr int buttonBit(MessageButton kind) { return 1 << static_cast<int>(kind); }

// The modal results, as the callers compare them.
namespace mr {
constexpr int None = 0;
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int All = 8;
constexpr int NoToAll = 9;
constexpr int YesToAll = 10;
}  // namespace mr

constexpr int kButtonsYesNo = buttonBit(MessageButton::Yes) | buttonBit(MessageButton::No);        // 3
constexpr int kButtonsYesAbort = buttonBit(MessageButton::Yes) | buttonBit(MessageButton::Abort);  // 17
// A flag of a button set: No, not Yes, has the focus and answers Enter, for a question whose
// Yes throws something away (a stray Enter must keep it).
constexpr int kNoIsDefault = 1 << 16;

// Icon kinds: 0 warning, 1 error, 2 information, 3 question, 4 the program's own icon.
enum class MessageIcon { Warning = 0, Error = 1, Information = 2, Question = 3, Own = 4 };

// The caption of a button kind: German for language index 0, English otherwise.
const char* messageButtonCaption(MessageButton kind, int languageIndex);
// The result a button kind gives when pressed.
int messageButtonResult(MessageButton kind);

// The program's message and question box: caption, a bold message line, a description,
// an icon and a row of large buttons. Yes and OK answer Enter (No with kNoIsDefault), No and
// Abort answer Esc;
// closing the box any other way answers 2. Buttons are named "btnYes", "btnNo", "btnOK",
// "btnCancel", "btnAbort", "btnRetry", "btnIgnore", "btnAll", "btnNoToAll", "btnYesToAll",
// "btnHelp"; the labels "lCaption", "lMessage", "lDescription" and "imgIcon".
class TfrmMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMessage(int languageIndex, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setMessage(const QString& message);
    void setDescription(const QString& description);
    // Creates the buttons of the set, the lowest kind leftmost. A set without any known
    // kind gets the OK button, so the box can always be answered.
    void setButtons(int buttonSet);
    void setIconKind(int iconKind);

    // The buttons in their order from left to right.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int languageIndex_;
    QLabel* caption_;
    QLabel* icon_;
    QLabel* message_;
    QLabel* description_;
    QWidget* buttonRow_;
    std::vector<QPushButton*> buttons_;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// Message box: the OK button and the program's own icon; returns when closed.
void ShowMessageBox(std::string_view caption, std::string_view message, std::string_view description,
                    int languageIndex, QWidget* parent = nullptr);
// Question box: returns the result of the pressed button, 2 when closed otherwise.
int ShowQuestionBox(std::string_view caption, std::string_view message, std::string_view description,
                    int buttonSet, int iconKind, int languageIndex, QWidget* parent = nullptr);

}  // namespace rz
