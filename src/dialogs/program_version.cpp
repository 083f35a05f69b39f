/*
 * Turns the build's version macros into a ProgramVersion and formats one as text for display.
 */
#include "dialogs/program_version.h"

namespace rz {

std::optional<ProgramVersion> BuiltProgramVersion() {
#if defined(RIZAZIVE_VERSION_MAJOR)
    ProgramVersion v;
    v.major = RIZAZIVE_VERSION_MAJOR;
    // Adding 0 keeps the expression valid when the macro is defined but empty.
    v.minor = RIZAZIVE_VERSION_MINOR + 0;
    v.release = RIZAZIVE_VERSION_PATCH + 0;
    v.build = RIZAZIVE_VERSION_TWEAK + 0;
#if !defined(NDEBUG)
    // Builds without NDEBUG are marked debug; the other flags keep their false defaults here.
    v.debug = true;
#endif
    return v;
#else
    return std::nullopt;
#endif
}

std::string VersionText(const std::optional<ProgramVersion>& version) {
    if (!version) return "NoVersionInfo";
    std::string text = std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
                       std::to_string(version->release) + "." + std::to_string(version->build);
    if (version->debug) text += " debug";
    if (version->preRelease) text += " beta";
    if (version->privateBuild) text += " private";
    if (version->specialBuild) text += " special";
    return text;
}

}  // namespace rz
