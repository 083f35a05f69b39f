#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/ini_file.h"
#include "lang/dialog_translation.h"
#include "lang/text_format.h"

namespace rz {

// The language tables: the numbered texts of the language file (section "Dialogs", keys
// "0", "1", ...; a number the file lacks is that one text missing, not the end of the table)
// and, for every dialog window, a section with the translated captions and hints of its
// elements. Texts are Windows-1252 bytes.
class TzvLan {
public:
    static constexpr std::string_view kTextSection = "Dialogs";
    static constexpr std::string_view kMissingText = "???";

    // Remembers the name and, when the file can be read, replaces the text table and the
    // dialog sections by the file's. A missing or unreadable file keeps what was loaded
    // before. Returns whether the file was read.
    bool loadLanguage(const std::string& fileName);
    // The same for a language file already in memory.
    void loadLanguageFromBytes(std::string_view bytes);

    const std::string& fileName() const { return fileName_; }
    bool isLoaded() const { return loaded_; }

    // Language text n; "???" when the file has no text n.
    const std::string& text(int n) const;
    bool hasText(int n) const;
    // One more than the highest number of a text.
    std::size_t textCount() const { return texts_.size(); }
    // Language text n with its placeholders filled (see formatText).
    std::string formatted(int n, std::initializer_list<TextArg> args) const;

    // Gives the dialog the texts of its section: its caption (blank when the section has
    // none for it) and the captions and hints of the elements the section names. Does
    // nothing while no language file is loaded.
    void translateDialog(DialogTranslationTarget& dialog) const;

    // The dialog sections as loaded (the "Dialogs" section is no longer among them).
    const IniFile& dialogSections() const { return file_; }

private:
    void takeFile(IniFile file);

    std::string fileName_;
    bool loaded_ = false;
    std::vector<std::string> texts_;
    std::vector<bool> present_;  // per number: the file holds that text
    IniFile file_;
};

// The name a new machine gets, "Gerät 2" / "Machine 2" (text 176); German while the texts
// lack it (no language file).
std::string MachineName(const TzvLan& lan, int number);

}  // namespace rz
