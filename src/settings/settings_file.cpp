/*
 * Loads and saves the operator settings as an XML document under the RizaZive.Settings element.
 * loadSettings gives defaults for a missing file, moves a damaged file aside and gives defaults,
 * and otherwise reads the list and screen values by full path before reading the flat values by
 * name inside the opened settings node. saveSettings builds the whole document through
 * settingsDocumentText; before replacing an existing file it moves it aside if it no longer
 * parses, and writes nothing when that move fails.
 */
#include "settings/settings_file.h"

#include "base/damaged_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "settings/xml_error.h"
#include "settings/xml_library.h"

namespace rz {

namespace {

constexpr const char* kSettingsNode = "RizaZive.Settings";

// Clamping before the cast keeps out-of-range numbers at the nearest limit, e.g. 40000 becomes
// 32767 rather than wrapping to -25536.
std::int16_t toInt16(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
}

// Negative values become 0, e.g. -1 gives 0 rather than 65535.
std::uint16_t toUInt16(std::int32_t v) {
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, 0, 65535));
}

bool fileExists(const std::string& fileName) {
    std::error_code ec;
    // symlink_status lets a dangling link count as present, so it goes down the damaged path; a
    // status error counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(fileName, ec));
}

// A document counts as readable when it parses and has a root element; an empty or
// cut-off file is damage, not an empty set of settings. The file is known to exist, so a
// file that cannot be read is damaged as well.
bool readDocument(TxmlLibrary& xml, const std::string& fileName) {
    // A false return and a thrown XmlError both count as damage.
    try {
        if (!xml.load(fileName)) return false;
    } catch (const XmlError&) {
        return false;
    }
    return xml.document().root() != nullptr;
}

// keptAs receives the kept name whenever it is given, even when the move fails.
bool moveAside(const std::string& fileName, std::string* keptAs = nullptr) {
    std::string kept;
    const bool moved = moveDamagedAside(fileName, kept);
    if (keptAs) *keptAs = kept;
    return moved;
}

// Full keys work whatever node is open. ShowHelp defaults to true when its key is absent, while a
// missing file leaves it false.
void readByFullPath(const TxmlLibrary& xml, TGameData& d) {
    d.Top.SendSMS = xml.readBoolean("RizaZive.Settings.Top.SendSMS", false);
    d.Top.DecAfter = xml.readInteger("RizaZive.Settings.Top.DecAfter", 3);
    d.TopMale.Enabled = xml.readBoolean("RizaZive.Settings.TopMale.Enabled", false);
    d.TopMale.Count = xml.readInteger("RizaZive.Settings.TopMale.Count", 1);
    d.TopMale.DecAfter = xml.readInteger("RizaZive.Settings.TopMale.DecAfter", 2);
    d.TopFemale.Enabled = xml.readBoolean("RizaZive.Settings.TopFemale.Enabled", false);
    d.TopFemale.Count = xml.readInteger("RizaZive.Settings.TopFemale.Count", 1);
    d.TopFemale.DecAfter = xml.readInteger("RizaZive.Settings.TopFemale.DecAfter", 2);
    d.Screen.Width = toInt16(xml.readInteger("RizaZive.Settings.Screen.Width", 800));
    d.Screen.Height = toInt16(xml.readInteger("RizaZive.Settings.Screen.Height", 600));
    d.Screen.Frequency = toInt16(xml.readInteger("RizaZive.Settings.Screen.Frequency", 60));
    d.Screen.ShowHelp = xml.readBoolean("RizaZive.Settings.Screen.ShowHelp", true);
    // Runs after all three sizes are read, so a width below 800 also overrides a stored height and
    // frequency.
    applyScreenMinimum(d.Screen);
}

// These keys are resolved relative to the settings node loadSettings opened. Buttons defaults to
// 15 here (Close, Settings, NewGame, Home), without the BestOf bit that a missing file's 31
// includes.
void readByName(const TxmlLibrary& xml, TGameData& d) {
    d.AutoCalcReview = xml.readBoolean("AutoCalcReview", true);
    d.BackgroundMode = toInt16(xml.readInteger("BackgroundMode", 1));
    d.bgColor1 = xml.readInteger("bgColor1", 0);
    d.bgColor2 = xml.readInteger("bgColor2", 158);
    d.ImageFile = xml.readString("ImageFile", "");
    d.Zoom = xml.readInteger("Zoom", 0);
    d.Buttons = toUInt16(xml.readInteger("Buttons", 15));
    d.pwSettings = xml.readString("pwSettings", "");
    d.pwAddGame = xml.readString("pwAddGame", "");
    d.pwClose = xml.readString("pwClose", "");
    d.hkNewGame = textToShortCut(xml.readString("hkNewGame", ""));
    d.hkHome = textToShortCut(xml.readString("hkHome", ""));
    d.hkSettings = textToShortCut(xml.readString("hkSettings", ""));
    d.hkClose = textToShortCut(xml.readString("hkClose", ""));
    d.vidUse = xml.readBoolean("vidUse", false);
    d.vidDevice = xml.readString("vidDevice", "(select device)");
    d.vidPin = xml.readString("vidPin", "(select input)");
    d.vidFormat = xml.readString("vidFormat", "(select format)");
    d.Executed = xml.readString("Executed", "");
    d.webUse = xml.readBoolean("webUse", false);
    d.webPort = xml.readInteger("webPort", 8080);
    // Ports outside 1..65535, e.g. 0 or 70000, fall back to 8080.
    if (d.webPort < 1 || d.webPort > 65535) d.webPort = 8080;
    d.webAddress = xml.readString("webAddress", "0.0.0.0");
}

}  // namespace

std::string damagedSettingsName(const std::string& fileName) { return freeDamagedName(fileName); }

// A missing file is not an error: it returns Missing with defaults, and nothing is written.
SettingsLoadResult loadSettings(TGameData& data, const std::string& fileName, std::string* keptAs) {
    if (!fileExists(fileName)) {
        setMissingDocumentDefaults(data);
        return SettingsLoadResult::Missing;
    }
    TxmlLibrary xml;
    if (!readDocument(xml, fileName)) {
        // The move's outcome is not checked; defaults apply either way, and a later save tries the
        // move again.
        moveAside(fileName, keptAs);
        setMissingDocumentDefaults(data);
        return SettingsLoadResult::Damaged;
    }
    readByFullPath(xml, data);
    // When the settings node cannot be opened, the flat fields keep whatever data held before the
    // call.
    if (xml.openNode(kSettingsNode, false)) readByName(xml, data);
    return SettingsLoadResult::Loaded;
}

// Every key, nested ones included, goes under the settings node, so one document serves both
// reading passes of loadSettings.
std::string settingsDocumentText(const TGameData& d) {
    TxmlLibrary xml;
    const auto s = [&xml](const char* key, std::string_view v) {
        xml.writeString(std::string(kSettingsNode) + "." + key, v);
    };
    // Integers are written in decimal and booleans as 1 or 0, matching what the readers parse
    // back.
    const auto i = [&s](const char* key, std::int32_t v) { s(key, std::to_string(v)); };
    const auto b = [&s](const char* key, bool v) { s(key, v ? "1" : "0"); };
    b("AutoCalcReview", d.AutoCalcReview);
    i("BackgroundMode", d.BackgroundMode);
    i("bgColor1", d.bgColor1);
    i("bgColor2", d.bgColor2);
    s("ImageFile", d.ImageFile);
    i("Zoom", d.Zoom);
    i("Buttons", d.Buttons);
    s("pwSettings", d.pwSettings);
    s("pwAddGame", d.pwAddGame);
    s("pwClose", d.pwClose);
    s("hkNewGame", shortCutToText(d.hkNewGame));
    s("hkHome", shortCutToText(d.hkHome));
    s("hkSettings", shortCutToText(d.hkSettings));
    s("hkClose", shortCutToText(d.hkClose));
    b("vidUse", d.vidUse);
    s("vidDevice", d.vidDevice);
    s("vidPin", d.vidPin);
    s("vidFormat", d.vidFormat);
    b("TopMale.Enabled", d.TopMale.Enabled);
    i("TopMale.Count", d.TopMale.Count);
    i("TopMale.DecAfter", d.TopMale.DecAfter);
    b("TopFemale.Enabled", d.TopFemale.Enabled);
    i("TopFemale.Count", d.TopFemale.Count);
    i("TopFemale.DecAfter", d.TopFemale.DecAfter);
    b("Top.SendSMS", d.Top.SendSMS);
    i("Top.DecAfter", d.Top.DecAfter);
    s("Executed", d.Executed);
    i("Screen.Width", d.Screen.Width);
    i("Screen.Height", d.Screen.Height);
    i("Screen.Frequency", d.Screen.Frequency);
    b("Screen.ShowHelp", d.Screen.ShowHelp);
    b("webUse", d.webUse);
    i("webPort", d.webPort);
    s("webAddress", d.webAddress);
    return xml.text();
}

bool saveSettings(const TGameData& data, const std::string& fileName) {
    // A readable old file is simply overwritten; an unreadable one is kept aside first, and if
    // that fails, false is returned without writing.
    if (fileExists(fileName)) {
        TxmlLibrary old;
        if (!readDocument(old, fileName) && !moveAside(fileName))
            return false;
    }
    return writeFileAtomically(fileName, settingsDocumentText(data));
}

}  // namespace rz
