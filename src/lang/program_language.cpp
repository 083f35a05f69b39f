#include "lang/program_language.h"

#include <optional>

#include "lang/builtin_language.h"

namespace rz {

namespace {

// The messages that name a language file the program does not use.
constexpr int kTextFileUnreadable = 200;  // file
constexpr int kTextFileDamaged = 201;     // file, how many texts, the first of them
constexpr std::size_t kNamedKeys = 3;

}  // namespace

LanguageFileCheck CheckLanguageFile(const IniFile* onDisk, const IniFile& carried) {
    LanguageFileCheck check;
    check.readable = onDisk != nullptr;
    for (const IniSection& section : carried.sections()) {
        const bool numbered = iniNamesEqual(section.name(), TzvLan::kTextSection);
        for (const IniEntry& entry : section.entries()) {
            const std::string* value = onDisk ? onDisk->value(section.name(), entry.key) : nullptr;
            if (value && (!numbered || !value->empty() || entry.value.empty())) continue;
            check.missing.push_back("[" + section.name() + "] " + entry.key);
        }
    }
    return check;
}

std::string LoadProgramLanguage(TzvLan& lan, const std::string& fileName, int languageIndex) {
    const std::optional<IniFile> onDisk = IniFile::loadLanguageFile(fileName, file_limit::kLanguageFile);
    const std::string_view carriedBytes = BuiltInLanguageFile(languageIndex);
    const LanguageFileCheck check =
        CheckLanguageFile(onDisk ? &*onDisk : nullptr, IniFile::parseLanguageFile(carriedBytes));
    lan.loadLanguage(fileName);
    if (check.whole()) return {};
    // The program's own texts replace the whole file: a file that lost some keys may have lost
    // others' meaning too, and the operator is told which file to put right.
    lan.loadLanguageFromBytes(carriedBytes);
    if (!check.readable) return lan.formatted(kTextFileUnreadable, {fileName});
    std::string named;
    for (std::size_t i = 0; i < check.missing.size() && i < kNamedKeys; ++i)
        named += (i ? ", " : "") + check.missing[i];
    if (check.missing.size() > kNamedKeys) named += ", ...";
    return lan.formatted(kTextFileDamaged, {fileName, check.missing.size(), named});
}

}  // namespace rz
