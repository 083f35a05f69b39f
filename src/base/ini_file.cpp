/*
 * Parses, queries, edits and writes INI text kept as raw bytes. parse walks the lines with
 * forEachLine in profile or language-file mode, opens sections through openParsedSection and
 * appends key lines to the current IniSection. Sections and entries are each held in order in a
 * vector and in an index_ map from the name to the position in that vector; the map compares names
 * case-insensitively. Because positions shift, every erase has to rebuild the matching index. The
 * write methods refuse section names and keys that parseProfile would read back differently.
 */
#include "base/ini_file.h"

#include <charconv>

#include "base/atomic_file.h"

namespace rz {

namespace {

// Only A to Z fold; bytes from 0x80 up, Windows-1252 accented letters included, compare as they
// are.
constexpr unsigned char foldAscii(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The blanks the Windows profile functions drop around names and values (0x1A is the old
// end-of-file mark, which they treat as a blank too).
constexpr bool isProfileBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1a';
}

std::string_view trimProfileBlanks(std::string_view s) noexcept {
    while (!s.empty() && isProfileBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isProfileBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would end
// before it.
bool hasLineBreakOrNul(std::string_view s) noexcept {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// parseProfile trims blanks around a section name, so a name with blanks at either end would read
// back as a different one.
bool isWritableSectionName(std::string_view name) noexcept {
    return !hasLineBreakOrNul(name) && trimProfileBlanks(name).size() == name.size();
}

// Each rule keeps a written key readable: '=' would end it early, a leading '[' would make a
// section line, a leading ';' a comment, and outer blanks would be trimmed away.
bool isWritableKey(std::string_view key) noexcept {
    return !key.empty() && !hasLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';' && trimProfileBlanks(key).size() == key.size();
}

// Calls onLine for every line; a line ends at CR LF, LF or a lone CR, and the last line
// needs no line end.
template <typename OnLine>
void forEachLine(std::string_view bytes, OnLine&& onLine) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            onLine(bytes.substr(pos));
            return;
        }
        onLine(bytes.substr(pos, end - pos));
        pos = end + 1;
        // A CR followed by LF is one line end, so "a\r\nb\rc" gives the lines a, b and c. A line
        // end at the very end adds no empty last line because the loop stops there.
        if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
}

}  // namespace

std::size_t IniNameHash::operator()(std::string_view name) const noexcept {
    // FNV-1a over the folded bytes.
    std::size_t h = 14695981039346656037ull;
    for (const char c : name) {
        // Hashing the folded byte gives every pair of names that iniNamesEqual matches the same
        // hash, which the unordered_map needs.
        h ^= foldAscii(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool IniNameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return iniNamesEqual(a, b);
}

bool iniNamesEqual(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(static_cast<unsigned char>(a[i])) != foldAscii(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

const std::string* IniSection::find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
}

IniFile IniFile::parseProfile(std::string_view bytes) { return parse(bytes, false); }

IniFile IniFile::parseLanguageFile(std::string_view bytes) { return parse(bytes, true); }

IniFile IniFile::parse(std::string_view bytes, bool languageFile) {
    IniFile file;
    // Lines before the first section, and all lines of a repeated section, go nowhere.
    IniSection* current = nullptr;
    forEachLine(bytes, [&](std::string_view line) {
        // Profile mode trims the whole line first, so "  [Main]  " is still a section line and an
        // indented ';' still marks a comment.
        if (!languageFile) line = trimProfileBlanks(line);
        if (line.empty() || line.front() == ';') return;

        if (languageFile) {
            // Language mode needs '[' and ']' at the very ends; "[A] x=1" is taken as a key line
            // with the key "[A] x".
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                current = file.openParsedSection(line.substr(1, line.size() - 2));
                return;
            }
        } else if (line.front() == '[') {
            // The name runs to the last ']', so "[A]x]" names "A]x" and text after it is ignored.
            // A '[' without any ']' falls through to the key parsing below.
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                current = file.openParsedSection(trimProfileBlanks(line.substr(1, close - 1)));
                return;
            }
        }

        if (current == nullptr) return;
        const std::size_t eq = line.find('=');
        // A line without '=' is no key. Language mode keeps an empty key before '=', while profile
        // mode drops it below.
        if (eq == std::string_view::npos) return;
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        if (!languageFile) {
            key = trimProfileBlanks(key);
            value = trimProfileBlanks(value);
            if (key.empty()) return;
        }
        if (current->index_.find(key) != current->index_.end()) return;  // first one wins
        current->entries_.push_back({std::string(key), std::string(value)});
        // The map keeps its own copy of the key together with the entry's position in entries_.
        current->index_.emplace(current->entries_.back().key, current->entries_.size() - 1);
    });
    return file;
}

IniSection* IniFile::openParsedSection(std::string_view name) {
    // Returning nullptr for a name already seen, in any case, keeps a repeated section's keys from
    // merging into the first one.
    if (index_.find(name) != index_.end()) return nullptr;
    IniSection& section = sectionForWriting(name);
    return &section;
}

std::optional<IniFile> IniFile::loadProfile(const std::string& path, std::size_t maxBytes) {
    std::string bytes;
    if (!readWholeFile(path, bytes, maxBytes)) return std::nullopt;
    return parseProfile(bytes);
}

std::optional<IniFile> IniFile::loadLanguageFile(const std::string& path, std::size_t maxBytes) {
    std::string bytes;
    if (!readWholeFile(path, bytes, maxBytes)) return std::nullopt;
    return parseLanguageFile(bytes);
}

const IniSection* IniFile::section(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &sections_[it->second];
}

IniSection* IniFile::findSection(std::string_view name) {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &sections_[it->second];
}

bool IniFile::hasKey(std::string_view sectionName, std::string_view key) const {
    return value(sectionName, key) != nullptr;
}

const std::string* IniFile::value(std::string_view sectionName, std::string_view key) const {
    const IniSection* s = section(sectionName);
    return s == nullptr ? nullptr : s->find(key);
}

std::string IniFile::readString(std::string_view sectionName, std::string_view key,
                                std::string_view defaultValue) const {
    const std::string* v = value(sectionName, key);
    return v != nullptr ? *v : std::string(defaultValue);
}

int IniFile::readInteger(std::string_view sectionName, std::string_view key, int defaultValue) const {
    const std::string* v = value(sectionName, key);
    if (v == nullptr) return defaultValue;
    std::string_view text = trimProfileBlanks(*v);
    // std::from_chars takes a leading '-' but not '+', so '+' is stripped here. "+-5" is then
    // refused instead of being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return defaultValue;
    }
    int result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // A value out of range, trailing text ("12x") or nothing left after the sign all give the
    // default; " 42 " gives 42.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return defaultValue;
    return result;
}

std::vector<std::string> IniFile::readNumberedValues(std::string_view sectionName) const {
    std::vector<std::string> values;
    const IniSection* s = section(sectionName);
    if (s == nullptr) return values;
    // A section of n entries can hold at most the numbers 0 .. n-1.
    for (std::size_t n = 0; n < s->entries_.size(); ++n) {
        const std::string* v = s->find(std::to_string(n));
        // Numbering stops at the first gap, so keys 0, 1 and 3 give two values. The key text must
        // be exactly the decimal, so "01" does not count as 1.
        if (v == nullptr) break;
        values.push_back(*v);
    }
    return values;
}

IniSection& IniFile::sectionForWriting(std::string_view name) {
    // Lookup is case-insensitive, so an existing section keeps its first spelling; only a new one
    // takes this spelling.
    if (IniSection* existing = findSection(name)) return *existing;
    IniSection& added = sections_.emplace_back();
    added.name_ = std::string(name);
    index_.emplace(added.name_, sections_.size() - 1);
    return added;
}

bool IniFile::writeString(std::string_view sectionName, std::string_view key, std::string_view value) {
    if (!isWritableSectionName(sectionName) || !isWritableKey(key)) return false;
    std::string cleaned(value);
    for (char& c : cleaned) {
        // Turning line breaks into blanks keeps the value on its own line, so it cannot add a
        // section or key when read back.
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    IniSection& s = sectionForWriting(sectionName);
    const auto it = s.index_.find(key);
    if (it != s.index_.end()) {
        s.entries_[it->second].value = std::move(cleaned);
        return true;
    }
    s.entries_.push_back({std::string(key), std::move(cleaned)});
    s.index_.emplace(s.entries_.back().key, s.entries_.size() - 1);
    return true;
}

bool IniFile::writeInteger(std::string_view sectionName, std::string_view key, long long value) {
    return writeString(sectionName, key, std::to_string(value));
}

bool IniFile::addSection(std::string_view sectionName) {
    if (!isWritableSectionName(sectionName)) return false;
    sectionForWriting(sectionName);
    return true;
}

bool IniFile::eraseSection(std::string_view sectionName) {
    const auto it = index_.find(sectionName);
    if (it == index_.end()) return false;
    // Erasing shifts every later section down one place, so all index positions are rebuilt.
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(it->second));
    rebuildSectionIndex();
    return true;
}

bool IniFile::eraseKey(std::string_view sectionName, std::string_view key) {
    IniSection* s = findSection(sectionName);
    if (s == nullptr) return false;
    const auto it = s->index_.find(key);
    if (it == s->index_.end()) return false;
    s->entries_.erase(s->entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Positions after the erased entry shifted, so the key index is rebuilt from scratch.
    s->index_.clear();
    for (std::size_t i = 0; i < s->entries_.size(); ++i) s->index_.emplace(s->entries_[i].key, i);
    return true;
}

void IniFile::clear() {
    sections_.clear();
    index_.clear();
}

void IniFile::rebuildSectionIndex() {
    index_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) index_.emplace(sections_[i].name_, i);
}

std::string IniFile::serialize() const {
    std::string out;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const IniSection& s = sections_[i];
        // The separating CR LF goes before every section but the first, giving one empty line
        // between sections and none at either end.
        if (i > 0) out += "\r\n";
        out += '[';
        out += s.name_;
        out += "]\r\n";
        for (const IniEntry& e : s.entries_) {
            out += e.key;
            out += '=';
            out += e.value;
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::save(const std::string& path) const { return writeFileAtomically(path, serialize()); }

}  // namespace rz
