#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rz {

// The largest file of each kind the program reads whole. A damaged or hostile file bigger
// than this is refused before it is read, so it can never take more memory than the bound;
// each bound is far above what the program itself ever writes.
namespace file_limit {
inline constexpr std::size_t kMiB = std::size_t{1} << 20;
inline constexpr std::size_t kStateFile = 16 * kMiB;          // system/var/rizazive.state
inline constexpr std::size_t kXmlDocument = 16 * kMiB;        // the settings document, contact imports
inline constexpr std::size_t kLanguageFile = 1 * kMiB;        // system/lan/rizazive.*
inline constexpr std::size_t kDefinitionFile = 1 * kMiB;      // tournament definitions (*.dart)
inline constexpr std::size_t kProfileFile = 1 * kMiB;         // other INI profile files
inline constexpr std::size_t kResourceContainer = 64 * kMiB;  // system/shared/rizazive.c3c
inline constexpr std::size_t kGraphicsPackage = 64 * kMiB;    // system/dat/dart.c3o
// Files of no particular kind (the tools' own inputs): the largest bound above.
inline constexpr std::size_t kAnyFile = 64 * kMiB;
}  // namespace file_limit

// Writes a whole file so that a crash or power loss never leaves it cut off: the bytes go
// to a temporary file in the same folder, are flushed to disk, and the temporary file is
// renamed over the old one. Returns false (and leaves the old file as it was) on failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file of at most maxBytes bytes. False (and `bytes` empty) when it cannot be
// opened or read, is not a regular file, or is larger than maxBytes: the size is checked
// before reading, and reading stops at the bound should the file grow meanwhile.
bool readWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);
// The same, bounded by file_limit::kAnyFile.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace rz
