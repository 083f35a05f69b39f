// Feeds arbitrary bytes to both INI readers and to the language tables. Besides not
// crashing, reading back what was written must give the same sections, keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/ini_file.h"
#include "lang/zv_lan.h"

namespace {

// Compares section by section and then entry by entry, both by position, so the counts, each name,
// each key and each value must match in the same order; a reordered section or key counts as a
// difference.
bool sameContent(const rz::IniFile& a, const rz::IniFile& b) {
    if (a.sections().size() != b.sections().size()) return false;
    for (std::size_t i = 0; i < a.sections().size(); ++i) {
        const rz::IniSection& sa = a.sections()[i];
        const rz::IniSection& sb = b.sections()[i];
        if (sa.name() != sb.name() || sa.entries().size() != sb.entries().size()) return false;
        for (std::size_t k = 0; k < sa.entries().size(); ++k) {
            if (sa.entries()[k].key != sb.entries()[k].key) return false;
            if (sa.entries()[k].value != sb.entries()[k].value) return false;
        }
    }
    return true;
}

// Reads the written text back with the same reader that produced `parsed`, since the profile and
// language readers may accept different text, and aborts on any difference.
void checkRoundTrip(const rz::IniFile& parsed, bool languageFile) {
    const std::string written = parsed.serialize();
    const rz::IniFile again =
        languageFile ? rz::IniFile::parseLanguageFile(written) : rz::IniFile::parseProfile(written);
    if (!sameContent(parsed, again)) std::abort();
}

// A translation target built from the parsed dialog sections: its component name and caption are
// the first section's name (empty when there is none), and each entry value becomes an element
// caption, stopping at 64 elements.
class FuzzDialog final : public rz::DialogTranslationTarget {
public:
    explicit FuzzDialog(const rz::IniFile& file) {
        if (!file.sections().empty()) name_ = file.sections().front().name();
        for (const rz::IniSection& s : file.sections()) {
            for (const rz::IniEntry& e : s.entries()) {
                // The kind cycles through the first eight enum values by position: the first and
                // ninth elements get kind 0, the second gets kind 1.
                elements_.push_back({e.value, static_cast<rz::DialogElementKind>(elements_.size() % 8)});
                if (elements_.size() >= 64) return;
            }
        }
    }
    std::string componentName() const override { return name_; }
    std::string designedCaption() const override { return name_; }
    void setCaption(std::string_view) override {}
    std::vector<rz::DialogElement> elements() const override { return elements_; }
    // Aborts when translateDialog addresses an element it was not given, so such an index shows up
    // as a crash.
    void setElementCaption(std::size_t index, std::string_view) override {
        if (index >= elements_.size()) std::abort();
    }
    void setElementHint(std::size_t index, std::string_view) override {
        if (index >= elements_.size()) std::abort();
    }

private:
    std::string name_;
    std::vector<rz::DialogElement> elements_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const rz::IniFile profile = rz::IniFile::parseProfile(bytes);
    checkRoundTrip(profile, false);
    // Each section's name is used for an integer read under key "0" with default -1 and for a
    // numbered read; the results are dropped.
    for (const rz::IniSection& s : profile.sections()) {
        (void)profile.readInteger(s.name(), "0", -1);
        (void)profile.readNumberedValues(s.name());
    }

    const rz::IniFile language = rz::IniFile::parseLanguageFile(bytes);
    checkRoundTrip(language, true);

    rz::TzvLan lan;
    lan.loadLanguageFromBytes(bytes);
    // At most 200 texts are formatted, each with one string and one number argument, whatever
    // placeholders the input put in them.
    for (std::size_t n = 0; n < lan.textCount() && n < 200; ++n) {
        (void)lan.formatted(static_cast<int>(n), {"name", 42});
    }
    FuzzDialog dialog(lan.dialogSections());
    lan.translateDialog(dialog);
    return 0;
}
