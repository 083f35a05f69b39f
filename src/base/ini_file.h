#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/atomic_file.h"

namespace rz {

// Case-insensitive (ASCII) hashing and comparison for section and key names. Both are
// transparent, so lookups with a string_view allocate nothing.
struct IniNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
};

struct IniNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// True when a and b are equal apart from the case of ASCII letters.
bool iniNamesEqual(std::string_view a, std::string_view b) noexcept;

struct IniEntry {
    std::string key;
    std::string value;
};

// One section: its name as first written and its keys in the order they were added.
class IniSection {
public:
    const std::string& name() const { return name_; }
    const std::vector<IniEntry>& entries() const { return entries_; }
    // The value of a key (case-insensitive), or nullptr when the section lacks it.
    const std::string* find(std::string_view key) const;

private:
    friend class IniFile;
    std::string name_;
    std::vector<IniEntry> entries_;
    std::unordered_map<std::string, std::size_t, IniNameHash, IniNameEqual> index_;
};

// An INI file held in memory as bytes (Windows-1252 stays as it is).
//
// Two ways of reading the text, both with CR LF, LF or a lone CR as line end, with empty
// lines and lines starting with ';' skipped, lines before the first section ignored, and,
// when a section name or a key within a section occurs twice, only the first one used:
//  - profile files (tournament definitions, per-user values) are read like the Windows
//    profile functions read them: blanks around a line, a section name, a key and a value
//    are dropped; a section line is '[' up to the last ']'; a line without '=' or with an
//    empty key is no key. Quotes around a value are kept: values are taken as written.
//  - language files are read without trimming anything: a section line begins with '['
//    and ends with ']', every other line is a key line whose key is the text before the
//    first '=' and whose value is everything after it, blanks included.
//
// Writing keeps sections and keys in the order of insertion and always produces the same
// layout: "[Section]\r\nKey=Value\r\n" for each section, one empty line (CR LF) between
// two sections, none before the first or after the last. This is what the Windows profile
// writer leaves when a file is written from scratch, one section after another.
class IniFile {
public:
    static IniFile parseProfile(std::string_view bytes);
    static IniFile parseLanguageFile(std::string_view bytes);
    // nullopt when the file does not exist, cannot be read or is larger than maxBytes.
    static std::optional<IniFile> loadProfile(const std::string& path, std::size_t maxBytes = file_limit::kProfileFile);
    static std::optional<IniFile> loadLanguageFile(const std::string& path,
                                                   std::size_t maxBytes = file_limit::kLanguageFile);

    const std::vector<IniSection>& sections() const { return sections_; }
    const IniSection* section(std::string_view name) const;
    bool hasSection(std::string_view name) const { return section(name) != nullptr; }
    bool hasKey(std::string_view sectionName, std::string_view key) const;
    // The stored value, or nullptr when the section or key is missing.
    const std::string* value(std::string_view sectionName, std::string_view key) const;

    std::string readString(std::string_view sectionName, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // The value as a decimal integer (optional sign, blanks around it allowed); the default
    // when the key is missing, the value is not a whole number or does not fit an int.
    int readInteger(std::string_view sectionName, std::string_view key, int defaultValue) const;
    // The values of the keys "0", "1", "2", ... up to the first missing number.
    std::vector<std::string> readNumberedValues(std::string_view sectionName) const;

    // Sets a value: an existing key (in any case) keeps its place and spelling, a new key
    // goes to the end of its section, a new section to the end of the file. Returns false
    // and changes nothing when the section name or key could not be read back as written
    // (line breaks or NUL in either; a key that is empty, contains '=', starts with '[' or
    // ';' or has blanks at either end). Line breaks and NUL bytes in the value become blanks,
    // so a value can never start a line of its own.
    bool writeString(std::string_view sectionName, std::string_view key, std::string_view value);
    bool writeInteger(std::string_view sectionName, std::string_view key, long long value);
    // Adds an empty section at the end unless it exists; false for an unwritable name.
    bool addSection(std::string_view sectionName);
    bool eraseSection(std::string_view sectionName);
    bool eraseKey(std::string_view sectionName, std::string_view key);
    void clear();

    std::string serialize() const;
    // Writes serialize() through writeFileAtomically; false when that fails.
    bool save(const std::string& path) const;

private:
    static IniFile parse(std::string_view bytes, bool languageFile);
    // Opens a section while parsing; nullptr when the name was used before (first one wins).
    IniSection* openParsedSection(std::string_view name);
    IniSection* findSection(std::string_view name);
    IniSection& sectionForWriting(std::string_view name);
    void rebuildSectionIndex();

    std::vector<IniSection> sections_;
    std::unordered_map<std::string, std::size_t, IniNameHash, IniNameEqual> index_;
};

}  // namespace rz
