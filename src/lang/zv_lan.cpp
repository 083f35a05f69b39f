#include "lang/zv_lan.h"

#include <utility>

#include "lang/element_code.h"

namespace rz {

namespace {

// Text numbers have at most four digits: a key beyond them is no text of the program.
constexpr std::size_t kMaxTextDigits = 4;

// A function-local static, so text() can hand out a reference that stays valid after the call.
const std::string& missingText() {
    static const std::string text(TzvLan::kMissingText);
    return text;
}

// These kinds take a caption under the "_" key and a hint under the "a" key.
bool hasCaptionAndHint(DialogElementKind kind) {
    switch (kind) {
        case DialogElementKind::Label:
        case DialogElementKind::PushButton:
        case DialogElementKind::CheckBox:
        case DialogElementKind::RadioButton:
        case DialogElementKind::SpeedButton:
            return true;
        default:
            return false;
    }
}

bool hasCaptionOnly(DialogElementKind kind) {
    // Group frames and tab sheets take a caption but no hint; every other kind is skipped.
    return kind == DialogElementKind::GroupFrame || kind == DialogElementKind::TabSheet;
}

}  // namespace

bool TzvLan::loadLanguage(const std::string& fileName) {
    fileName_ = fileName;
    auto file = IniFile::loadLanguageFile(fileName, file_limit::kLanguageFile);
    // The name is stored even when reading fails, while the tables and loaded_ keep their earlier
    // state.
    if (!file) return false;
    takeFile(std::move(*file));
    return true;
}

void TzvLan::loadLanguageFromBytes(std::string_view bytes) { takeFile(IniFile::parseLanguageFile(bytes)); }

void TzvLan::takeFile(IniFile file) {
    // Both tables are cleared first, so a number that only the previous file held now reads as
    // missing.
    texts_.clear();
    present_.clear();
    if (const IniSection* section = file.section(kTextSection)) {
        for (const IniEntry& entry : section->entries()) {
            // Only a plain decimal number is a text's key ("07", "+7" and " 7" are none).
            std::size_t n = 0;
            // At most four digits keeps n below 10000, which bounds the resize below; a leading
            // zero is refused except in "0" itself.
            bool number = !entry.key.empty() && entry.key.size() <= kMaxTextDigits && (entry.key == "0" || entry.key[0] != '0');
            for (char c : entry.key) {
                if (c < '0' || c > '9') number = false;
                // n is built from every byte, but a non-digit has already cleared number, so that
                // n is thrown away.
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            if (!number) continue;
            if (n >= texts_.size()) {
                texts_.resize(n + 1);
                present_.resize(n + 1, false);
            }
            texts_[n] = entry.value;
            present_[n] = true;
        }
    }
    // The numbered section is removed so that dialogSections and translateDialog see only dialog
    // sections.
    file.eraseSection(kTextSection);
    file_ = std::move(file);
    loaded_ = true;
}

bool TzvLan::hasText(int n) const {
    return n >= 0 && static_cast<std::size_t>(n) < texts_.size() && present_[static_cast<std::size_t>(n)];
}

const std::string& TzvLan::text(int n) const {
    if (!hasText(n)) return missingText();
    return texts_[static_cast<std::size_t>(n)];
}

std::string TzvLan::formatted(int n, std::initializer_list<TextArg> args) const {
    return formatText(text(n), args);
}

std::string MachineName(const TzvLan& lan, int number) {
    constexpr int kMachineName = 176;
    // Without text 176 the name comes from a fixed German text, so a machine has a name even
    // before any language file is loaded.
    if (!lan.hasText(kMachineName)) return "Ger\xE4t " + std::to_string(number);
    return lan.formatted(kMachineName, {std::to_string(number)});
}

void TzvLan::translateDialog(DialogTranslationTarget& dialog) const {
    if (!loaded_) return;
    const IniSection* section = file_.section(dialog.componentName());
    const auto lookup = [section](std::string_view prefix, std::string_view name) -> const std::string* {
        // With no section for this dialog every lookup fails, and the caption below is set blank.
        if (section == nullptr) return nullptr;
        return section->find(std::string(prefix) + elementCode(name));
    };

    const std::string* caption = lookup("_", dialog.designedCaption());
    // A missing caption is set blank rather than left at the designed one.
    dialog.setCaption(caption != nullptr ? std::string_view(*caption) : std::string_view());

    const std::vector<DialogElement> elements = dialog.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const DialogElement& element = elements[i];
        const bool withHint = hasCaptionAndHint(element.kind);
        if (!withHint && !hasCaptionOnly(element.kind)) continue;
        const std::string* text = lookup("_", element.name);
        // An element missing from the section keeps its caption and hint; once it has a caption,
        // its hint is set as well, and set blank when the section has none.
        if (text == nullptr) continue;
        dialog.setElementCaption(i, *text);
        if (withHint) {
            const std::string* hint = lookup("a", element.name);
            dialog.setElementHint(i, hint != nullptr ? std::string_view(*hint) : std::string_view());
        }
    }
}

}  // namespace rz
