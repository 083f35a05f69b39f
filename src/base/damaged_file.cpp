/*
 * Keeps damaged files and clears what interrupted writes leave behind. moveDamagedAside renames a
 * file to the first unused name from freeDamagedName. removeStaleTemporaryFiles deletes the
 * regular files in a folder whose names match the mkstemp pattern.
 */
#include "base/damaged_file.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace rz {

namespace fs = std::filesystem;

std::string freeDamagedName(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".bad";
    // is_symlink also counts a dangling link, which exists() reports as absent because it follows
    // the link.
    for (int n = 1; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n) name = path + ".bad" + std::to_string(n);
    return name;
}

bool moveDamagedAside(const std::string& path, std::string& keptAs) {
    keptAs = freeDamagedName(path);
    if (std::rename(path.c_str(), keptAs.c_str()) == 0) return true;
    keptAs.clear();
    return false;
}

namespace {

// "<name>.tmpXXXXXX" as mkstemp makes it from the name of the file being written.
bool isTemporaryName(const std::string& name) {
    const std::size_t at = name.rfind(".tmp");
    // There must be some name before ".tmp" and exactly six characters after it:
    // "prefs.ini.tmpA1b2C3" matches, ".tmpA1b2C3" does not.
    if (at == std::string::npos || at == 0 || name.size() != at + 4 + 6) return false;
    for (std::size_t i = at + 4; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

int removeStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !isTemporaryName(it->path().filename().string())) continue;
        if (fs::remove(it->path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace rz
