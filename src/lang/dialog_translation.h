#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The kinds of dialog elements that the language file can give texts to.
enum class DialogElementKind {
    Label,
    PushButton,
    CheckBox,
    RadioButton,
    SpeedButton,
    GroupFrame,  // a bevel or group box with a caption
    TabSheet,
    Other,       // never translated
};

struct DialogElement {
    std::string name;  // the component name, e.g. "btnOK"
    DialogElementKind kind = DialogElementKind::Other;
};

// A dialog window as the language tables see it. The dialogs implement this over their
// widgets; texts cross it as Windows-1252 bytes, exactly as the language file holds them.
class DialogTranslationTarget {
public:
    virtual ~DialogTranslationTarget() = default;
    // The dialog's component name, which is also the name of its language file section.
    virtual std::string componentName() const = 0;
    // The caption the dialog was designed with, before any translation.
    virtual std::string designedCaption() const = 0;
    virtual void setCaption(std::string_view caption) = 0;
    // The components the dialog owns, in creation order.
    virtual std::vector<DialogElement> elements() const = 0;
    // index refers to the list returned by elements().
    virtual void setElementCaption(std::size_t index, std::string_view caption) = 0;
    virtual void setElementHint(std::size_t index, std::string_view hint) = 0;
};

}  // namespace rz
