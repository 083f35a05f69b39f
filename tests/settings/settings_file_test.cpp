/*
 * Checks loading and saving of the settings document. loadSettings fills a TGameData from an XML
 * file and reports Loaded, Missing or Damaged, and saveSettings writes every key anew. Each test
 * works in its own temporary folder, made in SetUp and removed in TearDown. A damaged document is
 * moved aside to a ".bad" or numbered ".badN" copy before any save can overwrite it. Saved
 * defaults must match a sample file byte for byte, and repeated saves must give the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "settings/settings_file.h"
#include "settings/xml_document.h"
#include "settings/xml_error.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

// The path is built below the build-configured test data folder's "settings" subfolder, so
// testData("sample.xml") gives "<data dir>/settings/sample.xml".
std::string testData(const char* name) {
    return std::string(RIZAZIVE_TEST_DATA_DIR) + "/settings/" + name;
}

// A read failure is recorded as a test failure naming the path, but the function still returns
// whatever was read, possibly empty, so the caller's comparison fails as well.
std::string readFile(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path, bytes)) << path;
    return bytes;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing six X's in place, which is why the pattern is a mutable
        // string passed through data().
        std::string pattern = (fs::temp_directory_path() / "rz_settings_XXXXXX").string();
        // A null result stops the test here, before dir_ and file_ are set to anything usable.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ + "/rizazive.xml";
    }
    void TearDown() override {
        // Errors go into ec instead of being thrown, so a folder that is already gone does not
        // fail teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // ASSERT inside a void helper only returns from the helper, so the calling test keeps running
    // after a failed write.
    void write(std::string_view bytes) { ASSERT_TRUE(writeFileAtomically(file_, bytes)); }

    // Only for inputs that must parse as a whole document; damaged inputs call loadSettings
    // directly so they can check the Damaged result.
    TGameData loadText(std::string_view bytes) {
        write(bytes);
        TGameData data;
        EXPECT_EQ(loadSettings(data, file_), SettingsLoadResult::Loaded);
        return data;
    }

    std::string dir_;
    std::string file_;
};

// This is the reference for "no usable document": a default TGameData with
// setMissingDocumentDefaults applied. Load results and saved output are compared against it.
TGameData missingDocumentDefaults() {
    TGameData d;
    setMissingDocumentDefaults(d);
    return d;
}

TEST_F(SettingsFile, MissingDocumentGivesDefaultsAndKeepsExecuted) {
    TGameData data;
    data.Executed = "2024-01-02";
    data.pwClose = "old";
    // With no file, only Executed survives from the previous contents; pwClose's "old" is replaced
    // like every other field.
    EXPECT_EQ(loadSettings(data, file_), SettingsLoadResult::Missing);
    TGameData expected = missingDocumentDefaults();
    expected.Executed = "2024-01-02";
    EXPECT_EQ(data, expected);
    EXPECT_EQ(data.Buttons, 31);
    EXPECT_EQ(data.hkNewGame, (ShortCut{vk::Decimal, ShortCut::ControlModifier}));
    EXPECT_FALSE(data.Screen.ShowHelp);
    EXPECT_EQ(data.vidDevice, "");
}

TEST_F(SettingsFile, SavedDefaultsMatchTheSampleByteForByte) {
    // Any change to key order, layout or a default value changes these bytes and needs sample.xml
    // updated with it.
    ASSERT_TRUE(saveSettings(missingDocumentDefaults(), file_));
    EXPECT_EQ(readFile(file_), readFile(testData("sample.xml")));
}

TEST_F(SettingsFile, GoldenDocumentReadFieldByField) {
    ASSERT_TRUE(fs::copy_file(testData("golden.xml"), file_));
    TGameData d;
    ASSERT_EQ(loadSettings(d, file_), SettingsLoadResult::Loaded);
    EXPECT_FALSE(d.AutoCalcReview);
    EXPECT_EQ(d.BackgroundMode, 2);
    EXPECT_EQ(d.bgColor1, 0xFF0000);
    EXPECT_EQ(d.bgColor2, -5);
    EXPECT_EQ(d.ImageFile, "/srv/darts/files/B\xE4r & Co.png");
    EXPECT_EQ(d.Zoom, 120);
    EXPECT_EQ(d.Buttons, 9);
    EXPECT_EQ(d.pwSettings, "a<b>");
    EXPECT_EQ(d.pwAddGame, "M\xFCller");
    EXPECT_EQ(d.pwClose, "");
    EXPECT_EQ(d.hkNewGame, (ShortCut{'N', ShortCut::ShiftModifier | ShortCut::ControlModifier}));
    EXPECT_EQ(d.hkHome, (ShortCut{vk::Back, ShortCut::AltModifier}));
    EXPECT_EQ(d.hkSettings, (ShortCut{vk::Down, 0}));
    EXPECT_EQ(d.hkClose, (ShortCut{vk::F1 + 11, ShortCut::ControlModifier | ShortCut::AltModifier}));
    EXPECT_TRUE(d.vidUse);
    EXPECT_EQ(d.vidDevice, "USB Kamera");
    EXPECT_EQ(d.vidPin, "(select input)");
    EXPECT_EQ(d.vidFormat, "(select format)");
    EXPECT_TRUE(d.TopMale.Enabled);
    EXPECT_EQ(d.TopMale.Count, 4);
    EXPECT_EQ(d.TopMale.DecAfter, 0);
    EXPECT_FALSE(d.TopFemale.Enabled);
    EXPECT_EQ(d.TopFemale.Count, 6);
    EXPECT_EQ(d.TopFemale.DecAfter, 2);
    EXPECT_TRUE(d.Top.SendSMS);
    EXPECT_EQ(d.Top.DecAfter, -1);
    EXPECT_EQ(d.Executed, "2024-03-17");
    EXPECT_EQ(d.Screen.Width, 1024);
    EXPECT_EQ(d.Screen.Height, 768);
    EXPECT_EQ(d.Screen.Frequency, 75);
    EXPECT_FALSE(d.Screen.ShowHelp);
    // A document from before the live view leaves it off.
    EXPECT_FALSE(d.webUse);
    EXPECT_EQ(d.webPort, 8080);
    EXPECT_EQ(d.webAddress, "0.0.0.0");

    // Saving writes every key anew and drops what the old file held besides.
    ASSERT_TRUE(saveSettings(d, file_));
    // "Unknown" appears only as an extra key in golden.xml, so its absence shows that keys the
    // loader does not read are not carried over.
    EXPECT_EQ(readFile(file_).find("Unknown"), std::string::npos);
}

TEST_F(SettingsFile, RoundTripAndRepeatedSavesAreIdentical) {
    TGameData d = missingDocumentDefaults();
    d.BackgroundMode = 2;
    d.ImageFile = "/home/venue/files/Caf\xE9 & Bar.jpg";
    d.pwSettings = " lead";
    d.pwAddGame = "trail ";
    // The password contains the CDATA terminator, so the writer has to split it across two CDATA
    // sections, as checked below.
    d.pwClose = "<secret>]]>";
    d.hkHome = {};
    d.hkClose = {vk::Delete, ShortCut::ShiftModifier};
    d.Top.DecAfter = -1;
    d.Executed = "2025-12-31";
    d.Screen = {1280, 1024, 75, true};
    d.Buttons = 0xFFFF;
    d.webUse = true;
    d.webPort = 9123;
    d.webAddress = "192.168.1.20";
    ASSERT_TRUE(saveSettings(d, file_));
    const std::string first = readFile(file_);

    TGameData back;
    ASSERT_EQ(loadSettings(back, file_), SettingsLoadResult::Loaded);
    EXPECT_EQ(back, d);

    // Saving the loaded copy twice must reproduce the first bytes exactly, so nothing drifts
    // between save generations.
    ASSERT_TRUE(saveSettings(back, file_));
    EXPECT_EQ(readFile(file_), first);
    ASSERT_TRUE(saveSettings(back, file_));
    EXPECT_EQ(readFile(file_), first);
    EXPECT_NE(first.find("<pwClose><![CDATA[<secret>]]]]><![CDATA[>]]></pwClose>\r\n"), std::string::npos);
}

TEST_F(SettingsFile, DocumentWithoutSettingsElementKeepsThoseFields) {
    TGameData d;
    d.ImageFile = "kept";
    ASSERT_EQ(loadSettings(d, file_ + ".none"), SettingsLoadResult::Missing);
    // d is reset so that defaults written by the Missing load above cannot pass for results of the
    // second load.
    d = TGameData{};
    d.ImageFile = "kept";
    write("<RizaZive><Other><Screen><Width>1024</Width></Screen></Other></RizaZive>");
    ASSERT_EQ(loadSettings(d, file_), SettingsLoadResult::Loaded);
    // Fields read relative to the Settings element keep TGameData's own defaults (zero, no hot
    // key, ImageFile untouched) when that element is absent.
    EXPECT_EQ(d.BackgroundMode, 0);
    EXPECT_EQ(d.Buttons, 0);
    EXPECT_TRUE(d.hkNewGame.isNone());
    EXPECT_TRUE(d.hkClose.isNone());
    EXPECT_EQ(d.ImageFile, "kept");
    // The keys read by full path take their defaults for a missing key.
    EXPECT_EQ(d.Screen.Width, 800);
    EXPECT_TRUE(d.Screen.ShowHelp);
    EXPECT_EQ(d.TopMale.Count, 1);
    EXPECT_EQ(d.Top.DecAfter, 3);
}

TEST_F(SettingsFile, MissingKeysInSettingsTakeTheirKeyDefaults) {
    // An empty Settings element makes each key fall back to the default given at its read, which
    // is what these expectations list.
    const TGameData d = loadText("<RizaZive><Settings /></RizaZive>");
    EXPECT_TRUE(d.AutoCalcReview);
    EXPECT_EQ(d.BackgroundMode, 1);
    EXPECT_EQ(d.bgColor2, 158);
    EXPECT_EQ(d.Buttons, 15);
    EXPECT_TRUE(d.hkSettings.isNone());
    EXPECT_EQ(d.vidDevice, "(select device)");
    EXPECT_EQ(d.vidPin, "(select input)");
    EXPECT_EQ(d.vidFormat, "(select format)");
    EXPECT_TRUE(d.Screen.ShowHelp);
    EXPECT_EQ(d.Screen.Width, 800);
}

// Ports from 1 to 65535 are taken as written. Zero, negative, larger or non-numeric text reads as
// 8080, and the address keeps its default either way.
TEST_F(SettingsFile, LiveViewPortOutsideTheRangeReadsAsTheDefault) {
    for (const auto& [text, port] : std::vector<std::pair<const char*, int>>{
             {"0", 8080}, {"-80", 8080}, {"70000", 8080}, {"x", 8080}, {"1", 1}, {"65535", 65535}, {"443", 443}}) {
        const TGameData d = loadText(std::string("<RizaZive><Settings><webUse>1</webUse><webPort>") + text +
                                     "</webPort></Settings></RizaZive>");
        EXPECT_TRUE(d.webUse);
        EXPECT_EQ(d.webPort, port) << text;
        EXPECT_EQ(d.webAddress, "0.0.0.0");
    }
}

// A width below the minimum, or one that does not read as a number, resets width, height and
// frequency together to 800, 600 and 60, even though 480 and 50 are given. A width of 800 keeps
// the given 480 and 50. 99999 is stored as 32767, the int16 maximum, and still counts as wide
// enough.
TEST_F(SettingsFile, ScreenBelowMinimumResetsAllThree) {
    struct Case {
        const char* width;
        std::int16_t w, h, f;
    };
    for (const Case& c : std::vector<Case>{{"640", 800, 600, 60},
                                           {"-1", 800, 600, 60},
                                           {"abc", 800, 600, 60},
                                           {"800", 800, 480, 50},
                                           {"99999", 32767, 480, 50}}) {
        const TGameData d = loadText(std::string("<RizaZive><Settings><Screen><Width>") + c.width +
                                     "</Width><Height>480</Height><Frequency>50</Frequency>"
                                     "</Screen></Settings></RizaZive>");
        EXPECT_EQ(d.Screen.Width, c.w) << c.width;
        EXPECT_EQ(d.Screen.Height, c.h) << c.width;
        EXPECT_EQ(d.Screen.Frequency, c.f) << c.width;
    }
}

// Any letter case of "true", or any number other than zero, reads as true; "yes" reads as false.
TEST_F(SettingsFile, BooleanTexts) {
    for (const auto& [text, value] : std::vector<std::pair<std::string, bool>>{
             {"true", true}, {"TRUE", true}, {"5", true}, {"yes", false}, {"0", false}}) {
        const TGameData d =
            loadText("<RizaZive><Settings><vidUse>" + text + "</vidUse></Settings></RizaZive>");
        EXPECT_EQ(d.vidUse, value) << text;
    }
}

TEST_F(SettingsFile, PasswordsKeepBlanksAndMarkupCharacters) {
    TGameData d = missingDocumentDefaults();
    d.pwSettings = " a<b ";
    d.pwClose = "  ";
    ASSERT_TRUE(saveSettings(d, file_));
    const std::string text = readFile(file_);
    // Passwords are always written in CDATA, so leading and trailing blanks and '<' survive; a
    // password of blanks only also reads back unchanged.
    EXPECT_NE(text.find("<pwSettings><![CDATA[ a<b ]]></pwSettings>"), std::string::npos);
    TGameData back;
    ASSERT_EQ(loadSettings(back, file_), SettingsLoadResult::Loaded);
    EXPECT_EQ(back.pwSettings, " a<b ");
    EXPECT_EQ(back.pwClose, "  ");
}

TEST_F(SettingsFile, DamagedDocumentIsMovedAsideBeforeAnythingOverwritesIt) {
    // A truncated document, an empty one, one declaring an encoding the reader refuses, and raw
    // NUL bytes all count as damaged.
    const std::vector<std::string> damaged{
        "<RizaZive><Settings><Buttons>3</Buttons>",  // cut off
        "",                                            // empty
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RizaZive/>",
        std::string("\0\0\0\0", 4),
    };
    std::vector<std::string> kept;
    for (const auto& bytes : damaged) {
        write(bytes);
        TGameData d;
        d.Executed = "2024-05-06";
        std::string keptAs;
        EXPECT_EQ(loadSettings(d, file_, &keptAs), SettingsLoadResult::Damaged);
        TGameData expected = missingDocumentDefaults();
        expected.Executed = "2024-05-06";
        EXPECT_EQ(d, expected);
        // A damaged load removes the file itself, leaves its bytes in keptAs and applies the
        // missing-document defaults except Executed. A later save must not touch the kept copy.
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(readFile(keptAs), bytes);
        ASSERT_TRUE(saveSettings(d, file_));
        EXPECT_EQ(readFile(keptAs), bytes);
        kept.push_back(keptAs);
    }
    // Every damaged document is kept: ".bad", then numbered copies.
    EXPECT_EQ(kept, (std::vector<std::string>{file_ + ".bad", file_ + ".bad1", file_ + ".bad2", file_ + ".bad3"}));
    // damagedSettingsName gives the first candidate name even when no file exists at that path.
    EXPECT_EQ(damagedSettingsName(dir_ + "/none.xml"), dir_ + "/none.xml.bad");
}

TEST_F(SettingsFile, OversizedDocumentIsDamagedWithoutBeingRead) {
    write("<RizaZive/>");
    // The file is made one byte larger than MaxDocumentSize, so load must refuse it by size
    // instead of reading it.
    fs::resize_file(file_, TXMLLib::MaxDocumentSize + 1);  // sparse: costs no disk
    TXMLLib doc;
    // A file that does not exist makes load return false, while an oversized one throws TooLarge.
    EXPECT_FALSE(doc.load(dir_ + "/nothing.xml"));
    try {
        doc.load(file_);
        FAIL() << "an oversized document was read";
    } catch (const XmlError& e) {
        EXPECT_STREQ(e.what(), xml_errors::TooLarge);
    }
    TGameData d;
    std::string keptAs;
    EXPECT_EQ(loadSettings(d, file_, &keptAs), SettingsLoadResult::Damaged);
    // The moved-aside copy keeps the full oversized length.
    EXPECT_EQ(fs::file_size(keptAs), TXMLLib::MaxDocumentSize + 1);
}

TEST_F(SettingsFile, SaveMovesADamagedFileAsideItself) {
    write("<RizaZive><Settings>");
    // saveSettings itself moves an unreadable existing file to ".bad" before writing the new
    // document.
    ASSERT_TRUE(saveSettings(missingDocumentDefaults(), file_));
    EXPECT_EQ(readFile(file_ + ".bad"), "<RizaZive><Settings>");
    EXPECT_EQ(readFile(file_), readFile(testData("sample.xml")));

    // A readable document is simply replaced, with no copy beside it.
    fs::remove(file_ + ".bad");
    ASSERT_TRUE(saveSettings(missingDocumentDefaults(), file_));
    EXPECT_FALSE(fs::exists(file_ + ".bad"));
}

TEST_F(SettingsFile, SomethingInTheWayOfTheDamagedCopyGetsTheNextNumber) {
    write("<broken");
    // A directory occupying the ".bad" name makes the copy take ".bad1"; the save afterwards still
    // succeeds.
    fs::create_directories(file_ + ".bad/in_the_way");
    TGameData d;
    std::string keptAs;
    EXPECT_EQ(loadSettings(d, file_, &keptAs), SettingsLoadResult::Damaged);
    EXPECT_EQ(keptAs, file_ + ".bad1");
    EXPECT_EQ(readFile(keptAs), "<broken");
    EXPECT_TRUE(saveSettings(d, file_));
}

TEST_F(SettingsFile, SaveReportsAFolderThatCannotBeWritten) {
    // A target folder that does not exist makes saveSettings return false.
    EXPECT_FALSE(saveSettings(missingDocumentDefaults(), dir_ + "/no/such/folder/rizazive.xml"));
}

}  // namespace
}  // namespace rz
