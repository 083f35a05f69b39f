#pragma once

#include <string>

#include "settings/game_data.h"

namespace rz {

enum class SettingsLoadResult {
    Loaded,   // the document was read
    Missing,  // no document: the defaults for a missing document were set
    Damaged,  // the document could not be read: defaults as for a missing document, and the
              // file was moved aside to damagedSettingsName() so nothing overwrites it
};

// Where an unreadable settings document is kept: "<name>.bad" beside it, numbered ("<name>.bad1",
// …) when an older copy is already there.
std::string damagedSettingsName(const std::string& fileName);

// Fills the record from the settings document. Keys that are missing get their defaults;
// when the document has no "RizaZive.Settings" element the fields kept there stay as they
// were. An unreadable document never stops the program: it is moved aside first (older copies
// are kept; `keptAs` receives the copy's path) and the defaults for a missing document are used.
SettingsLoadResult loadSettings(TGameData& data, const std::string& fileName, std::string* keptAs = nullptr);

// The text of a new document holding every key of the record.
std::string settingsDocumentText(const TGameData& data);

// Writes a new document with every key, replacing the old file in one step. An existing
// file that cannot be read is moved aside to damagedSettingsName() first; when that is not
// possible nothing is written and false is returned. False as well when writing fails.
bool saveSettings(const TGameData& data, const std::string& fileName);

}  // namespace rz
