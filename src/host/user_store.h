#pragma once

#include <string>
#include <string_view>

namespace rz {

// The per-user values the program shares with the rest of the suite ("LANIDX", the
// language index, and "PATH", the suite's folder). They live in an INI file,
// $XDG_CONFIG_HOME/rizazive/registry.ini (or ~/.config/rizazive/registry.ini), in the
// section named after the suite's key. The program itself only reads them; writing is
// there for set-up tools and tests.
class UserStore {
public:
    static constexpr std::string_view kSuiteKey = "Software\\ORBEX\\TAVINOR";

    // The store at the usual per-user place; empty path when neither XDG_CONFIG_HOME nor
    // HOME is set (then every read gives its "cannot open" answer).
    UserStore();
    explicit UserStore(std::string iniPath);

    static std::string defaultPath();
    const std::string& path() const { return path_; }

    // The integer under the suite key; defaultValue when the value does not exist or is
    // not a whole number; 0 when the store or the key cannot be opened.
    int readInteger(std::string_view name, int defaultValue) const;
    // The text under the suite key; empty when it or the store is missing.
    std::string readString(std::string_view name) const;

    // "LANIDX", default 0: 0 German, anything else English.
    int languageIndex() const { return readInteger("LANIDX", 0); }
    // "PATH" with a trailing '/' added, or empty.
    std::string suiteFolder() const;

    bool writeInteger(std::string_view name, long long value) const;
    bool writeString(std::string_view name, std::string_view value) const;

private:
    std::string path_;
};

}  // namespace rz
