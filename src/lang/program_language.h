#pragma once

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "lang/zv_lan.h"

namespace rz {

// What the language file on disk lacks against the texts the program carries itself.
struct LanguageFileCheck {
    bool readable = false;             // the file exists and could be read
    std::vector<std::string> missing;  // "[Dialogs] 12", "[frmSettings] _4B627C25": absent or empty
    bool whole() const { return readable && missing.empty(); }
};

// Every key of every section of `carried` must be in `onDisk` (nullptr: the file could not be
// read) with a value; a numbered text must not be empty either.
LanguageFileCheck CheckLanguageFile(const IniFile* onDisk, const IniFile& carried);

// Loads the operator's language at start: the file on disk when it holds every text the
// program carries, otherwise the program's own texts of that language, so that no text is
// ever missing. Returns the message that names the missing or damaged file, in the words of
// the texts now loaded; empty when the file is whole.
std::string LoadProgramLanguage(TzvLan& lan, const std::string& fileName, int languageIndex);

}  // namespace rz
