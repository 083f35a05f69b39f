#pragma once

#include <optional>
#include <string>

namespace rz {

// The program file's version as the "Information" page shows it.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    bool debug = false;
    bool preRelease = false;
    bool privateBuild = false;
    bool specialBuild = false;
};

// The version this program was built with (the build's project version; the debug flag in a
// build without optimisation of assertions away); none when the build gave no version.
std::optional<ProgramVersion> BuiltProgramVersion();

// "major.minor.release.build" followed by " debug", " beta", " private" and " special" as
// flagged; "NoVersionInfo" without a version.
std::string VersionText(const std::optional<ProgramVersion>& version);

}  // namespace rz
