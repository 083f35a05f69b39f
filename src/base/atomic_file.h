#pragma once

#include <string>
#include <string_view>

namespace rz {

// Writes a whole file so that a crash or power loss never leaves it cut off: the bytes go
// to a temporary file in the same folder, are flushed to disk, and the temporary file is
// renamed over the old one. Returns false (and leaves the old file as it was) on failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace rz
