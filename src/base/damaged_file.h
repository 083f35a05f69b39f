#pragma once

#include <string>

namespace rz {

// The first free name for keeping a damaged file beside it: "<path>.bad", then "<path>.bad1",
// "<path>.bad2", …, so an older damaged copy is never replaced.
std::string freeDamagedName(const std::string& path);

// Moves a file that could not be read out of the way under freeDamagedName(), before anything
// is written over it. True with the new path in `keptAs`; false when the rename failed.
bool moveDamagedAside(const std::string& path, std::string& keptAs);

// Removes what interrupted safe writes leave in `folder`: files named "<name>.tmpXXXXXX" (six
// letters or digits) beside the files the program writes. Returns how many were removed.
int removeStaleTemporaryFiles(const std::string& folder);

}  // namespace rz
