#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace rz {

// How the program's flows open the host's modal dialogs. Texts are Windows-1252 bytes.
// The flows take a DialogHost, so a test answers them with a script instead of a window.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Message box with the OK button; returns when it is closed.
    virtual void Message(std::string_view caption, std::string_view message, std::string_view description) = 0;
    // Question box: the result of the pressed button (6 Yes, 7 No, 1 OK, 3 Abort, ...), 2 when
    // closed otherwise.
    virtual int Question(std::string_view caption, std::string_view message, std::string_view description,
                         int buttonSet, int iconKind) = 0;
    // Text prompt: 1 with the entered text in text, 0 with text unchanged.
    virtual int TextPrompt(std::string_view prompt, std::string& text, bool password) = 0;
    // File selection: 1 with the chosen file's path in name, 0 with name unchanged.
    virtual int SelectFile(std::string_view title, std::string& name, std::string_view extensionList,
                           int flags) = 0;
};

// The real dialogs, in the language of the language index, on top of parent.
class QtDialogHost : public DialogHost {
public:
    explicit QtDialogHost(int languageIndex, QWidget* parent = nullptr)
        : languageIndex_(languageIndex), parent_(parent) {}

    int languageIndex() const { return languageIndex_; }

    void Message(std::string_view caption, std::string_view message, std::string_view description) override;
    int Question(std::string_view caption, std::string_view message, std::string_view description, int buttonSet,
                 int iconKind) override;
    int TextPrompt(std::string_view prompt, std::string& text, bool password) override;
    int SelectFile(std::string_view title, std::string& name, std::string_view extensionList, int flags) override;

private:
    int languageIndex_;
    QWidget* parent_;
};

}  // namespace rz
