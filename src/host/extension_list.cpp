/*
 * Turns a bar-separated list of extension patterns into lowercase extensions that start with a
 * dot. It then tests file names by comparing their tail with each extension through iniNamesEqual.
 */
#include "host/extension_list.h"

#include "base/ini_file.h"

namespace rz {

namespace {

// Only ASCII letters are lowered, so Windows-1252 letters above 0x7F stay unchanged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> parseExtensionList(std::string_view list) {
    std::vector<std::string> extensions;
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        std::string_view piece = list.substr(0, bar);
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
        // For " *.PNG | jpg|" the pieces become ".png" and ".jpg"; a piece that is only stars,
        // spaces or a dot is dropped.
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '*'))
            piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        if (piece.empty() || piece == ".")
            continue;
        std::string extension;
        if (piece.front() != '.')
            extension += '.';
        for (const char c : piece)
            extension += lowerAscii(c);
        extensions.push_back(std::move(extension));
    }
    return extensions;
}

bool matchesExtension(std::string_view fileName, const std::vector<std::string>& extensions) {
    // An empty list accepts every name, which includes a list whose pieces were all dropped.
    if (extensions.empty())
        return true;
    for (const std::string& extension : extensions) {
        // A name that is only the extension (".png") is a hidden file, not a picture.
        if (fileName.size() > extension.size() &&
            iniNamesEqual(fileName.substr(fileName.size() - extension.size()), extension))
            return true;
    }
    return false;
}

}  // namespace rz
