/*
 * Exercises IniFile in both of its reading modes and as a writer. parseProfile trims blanks,
 * compares names without case and treats any CR or LF as a line end, while parseLanguageFile keeps
 * every byte of names and values. The writer keeps sections and keys in insertion order and
 * serializes with CRLF and a blank line between sections, and its output is compared byte for byte
 * with a fixture. Further tests cover lookups after erasing, saving and loading through a
 * temporary folder, and hostile inputs that must round-trip.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "base/atomic_file.h"

namespace rz {
namespace {

const std::string kData = std::string(RIZAZIVE_TEST_DATA_DIR) + "/ini/";

std::string fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(kData + name, bytes)) << name;
    return bytes;
}

// Turns the pointer from value() into an optional, so a missing key and an empty value compare
// differently.
std::optional<std::string> lookup(const IniFile& file, std::string_view section, std::string_view key) {
    const std::string* v = file.value(section, key);
    return v != nullptr ? std::optional<std::string>(*v) : std::nullopt;
}

class TempFolder {
public:
    TempFolder() {
        // A random suffix keeps parallel runs from sharing a folder. The destructor removes the
        // folder through an error code, so cleanup never throws.
        std::mt19937_64 rng(std::random_device{}());
        path_ = std::filesystem::temp_directory_path() / ("rz_ini_" + std::to_string(rng()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct LookupCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(IniProfile, HandEditedFileReadsLikeTheWindowsProfileFunctions) {
    const IniFile file = IniFile::parseProfile(fixture("hand_edited.ini"));
    const LookupCase cases[] = {
        {"Settings", "Name", "Winter Cup"},    // blanks around section, key and value dropped
        {"SETTINGS", "NAME", "Winter Cup"},    // names compare without regard to case
        {"Settings", "Mode", "1"},             // line after a lone CR; the repeated section is ignored
        {"Settings", "Sex", std::nullopt},     // only in the repeated section
        {"Settings", "no equals sign here", std::nullopt},
        {"Settings", "", std::nullopt},
        {"Player", "0", "12"},
        {"Player", "1", "\x80 quoted \"x\""},  // Windows-1252 bytes and quotes kept as written
        {"Price", "Start", "9,90"},            // last line without a line end
        {"", "orphan", std::nullopt},          // lines before the first section belong nowhere
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(file, c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    // The repeated section adds nothing, which leaves Settings, Player and Price.
    ASSERT_EQ(file.sections().size(), 3u);
    EXPECT_EQ(file.sections()[0].name(), "settings");  // spelling as first written
}

TEST(IniProfile, LineEndsOfEveryKind) {
    // Each CR and each LF ends a line and empty lines are skipped, so lone CRs, lone LFs and mixed
    // '\r\r' or '\n\r' runs all yield the same two keys.
    for (const char* text : {"[S]\r\na=1\r\nb=2\r\n", "[S]\na=1\nb=2", "[S]\ra=1\rb=2\r", "[S]\r\ra=1\n\rb=2"}) {
        const IniFile file = IniFile::parseProfile(text);
        EXPECT_EQ(file.readString("s", "a"), "1") << text;
        EXPECT_EQ(file.readString("s", "b"), "2") << text;
    }
}

TEST(IniProfile, ReadIntegerTakesOnlyWholeNumbers) {
    const IniFile file = IniFile::parseProfile(
        "[N]\nplain=12\nneg=-3\nplus=+7\nword=abc\ntail=1x\nempty=\nhuge=99999999999\n"
        "signs=+-1\nmax=2147483647\nmin=-2147483648\nhex=$1F\n");
    // Only decimal digits with at most one leading sign that fit in an int convert. Empty values,
    // hex forms, values past the 32-bit range and missing keys return the default.
    const std::pair<const char*, int> cases[] = {
        {"plain", 12}, {"neg", -3},  {"plus", 7},           {"word", -1},           {"tail", -1}, {"empty", -1},
        {"huge", -1},  {"signs", -1}, {"max", 2147483647}, {"min", -2147483647 - 1}, {"hex", -1}, {"missing", -1},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(file.readInteger("n", key, -1), expected) << key;
    EXPECT_EQ(file.readInteger("nosection", "plain", 5), 5);
}

TEST(IniProfile, NumberedValuesStopAtTheFirstGap) {
    // Keys are read as 0, 1, 2 and so on, whatever their order in the file. Reading stops at the
    // first missing number, so 4=E after the gap at 3 is not returned.
    const IniFile file = IniFile::parseProfile("[Automaten]\n1=B\n0=A\n2=C\n4=E\n[Empty]\n");
    EXPECT_EQ(file.readNumberedValues("automaten"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(file.readNumberedValues("Empty").empty());
    EXPECT_TRUE(file.readNumberedValues("Missing").empty());
}

// The definition file the properties dialog writes: sections and keys in insertion order,
// the player keys interleaved with their data sections as the dialog writes them.
IniFile writeTournamentDefinition() {
    IniFile file;
    file.writeString("Settings", "Name", "Fr\xfchjahrs-Cup");
    file.writeInteger("Settings", "Sex", 0);
    file.writeInteger("Settings", "Mode", 1);
    file.writeInteger("Settings", "Spacing", 1);
    file.writeInteger("Settings", "GameSort", 0);
    file.writeString("Settings", "Freilose", "2");
    file.writeString("Automaten", "0", "Automat 1");
    file.writeString("Automaten", "1", "Automat 2");
    // The third player number is not numeric, and SaveAndLoadThroughAFile reads it back to check
    // the integer fallback.
    const char* players[][2] = {{"12", "M\xfcller J\xfcrgen"}, {"7", "Wei\xdf Anna"}, {"x", "Gro\xdf Karl"}};
    for (int n = 0; n < 3; ++n) {
        file.writeString("Player", std::to_string(n), players[n][0]);
        file.writeString("Player_Data" + std::to_string(n), "Name", players[n][1]);
    }
    file.writeString("Price", "Start", "9,90");
    file.writeString("Price", "Complete", "29,70");
    file.writeString("Price", "Currency", "\x80");
    const int shares[] = {50, 30, 20, 0, 0};
    for (int place = 1; place <= 5; ++place) file.writeInteger("Price", std::to_string(place), shares[place - 1]);
    return file;
}

TEST(IniProfile, WriterProducesTheDefinitionFileByteForByte) {
    const std::string golden = fixture("tournament.dart");
    EXPECT_EQ(writeTournamentDefinition().serialize(), golden);
    // Reading the file and writing it again changes nothing.
    EXPECT_EQ(IniFile::parseProfile(golden).serialize(), golden);
}

TEST(IniProfile, ChangingAValueKeepsItsPlaceAndSpelling) {
    IniFile file = IniFile::parseProfile("[Settings]\r\nName=A\r\nMode=0\r\n");
    EXPECT_TRUE(file.writeString("SETTINGS", "name", "B"));
    EXPECT_TRUE(file.writeInteger("Settings", "Sex", 2));
    EXPECT_TRUE(file.writeString("Price", "Start", "1"));
    // Rewriting a key that was found without regard to case keeps its original spelling and
    // position. New keys go to the end of their section, and a new section goes at the end of the
    // file after a blank line.
    EXPECT_EQ(file.serialize(), "[Settings]\r\nName=B\r\nMode=0\r\nSex=2\r\n\r\n[Price]\r\nStart=1\r\n");
}

TEST(IniProfile, WriterNeverLetsAValueOrNameBreakTheFile) {
    IniFile file;
    // A tournament name typed with line breaks must not inject sections or keys.
    EXPECT_TRUE(file.writeString("Settings", "Name", "Cup\r\n[Player]\r\n0=5\n"));
    EXPECT_TRUE(file.writeString("Settings", "Other", std::string_view("a\0b", 3)));
    // A key is refused when it is empty, contains '=' or a line break, starts with '[' or ';', or
    // has a blank at either end, because it would read back as a different key or line.
    for (const char* key : {"", "a=b", "[x", ";x", " x", "x ", "a\nb"}) {
        EXPECT_FALSE(file.writeString("Settings", key, "v")) << key;
    }
    // Section names with a line break or an outer blank are refused the same way.
    for (const char* name : {"a\rb", " S", "S\t"}) EXPECT_FALSE(file.writeString(name, "k", "v")) << name;
    EXPECT_FALSE(file.addSection("x\ny"));

    const IniFile back = IniFile::parseProfile(file.serialize());
    ASSERT_EQ(back.sections().size(), 1u);
    // Inner CR and LF bytes come back as blanks, so the injected text stays inside the Name value
    // and no Player section appears.
    EXPECT_EQ(back.readString("Settings", "Name"), "Cup  [Player]  0=5");
    EXPECT_EQ(back.readString("Settings", "Other"), "a b");
    EXPECT_EQ(back.section("Settings")->entries().size(), 2u);
}

TEST(IniProfile, EraseKeepsLookupsWorking) {
    IniFile file = IniFile::parseProfile("[A]\nx=1\ny=2\nz=3\n[B]\nk=b\n[C]\nk=c\n");
    // Erasing matches names without case, and a second erase of the same name finds nothing and
    // returns false.
    EXPECT_TRUE(file.eraseSection("b"));
    EXPECT_FALSE(file.eraseSection("B"));
    EXPECT_TRUE(file.eraseKey("a", "X"));
    EXPECT_FALSE(file.eraseKey("a", "x"));
    // Sections and keys that came after the erased ones must still be found and rewritten in
    // place.
    EXPECT_EQ(file.readString("C", "k"), "c");
    EXPECT_EQ(file.readString("A", "z"), "3");
    EXPECT_TRUE(file.writeString("A", "y", "two"));
    EXPECT_EQ(file.serialize(), "[A]\r\ny=two\r\nz=3\r\n\r\n[C]\r\nk=c\r\n");
    file.clear();
    EXPECT_EQ(file.serialize(), "");
    EXPECT_FALSE(file.hasSection("A"));
}

TEST(IniProfile, SaveAndLoadThroughAFile) {
    TempFolder folder;
    const std::string path = folder.file("cup.dart");
    EXPECT_FALSE(IniFile::loadProfile(path).has_value());
    const IniFile written = writeTournamentDefinition();
    ASSERT_TRUE(written.save(path));
    const auto read = IniFile::loadProfile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->serialize(), written.serialize());
    EXPECT_EQ(read->readInteger("Player", "2", -1), -1);  // "x" does not convert
    // save does not create a missing parent folder; it reports failure instead.
    EXPECT_FALSE(written.save(folder.file("missing/cup.dart")));
}

TEST(IniLanguageFile, NothingIsTrimmed) {
    const IniFile file = IniFile::parseLanguageFile(
        "key=before any section\r\n"
        "[Dialogs]\r\n"
        "0= padded value \r\n"
        " 1=leading blank in key\r\n"
        "2 =trailing blank in key\r\n"
        "3=\"quoted\"=with equals\r\n"
        "=empty key\r\n"
        "0=second line of a key is ignored\r\n"
        "[ Spaced ]\r\n"
        "a=1\r\n"
        "[NotASection] \r\n"
        "b=2\r\n"
        "[dialogs]\r\n"
        "4=repeated section is ignored\r\n");
    // The language parser splits each line at the first '=' and keeps the blanks on both sides. A
    // line is a section only when it starts with '[' and ends with ']', and the name keeps its
    // inner blanks. The first occurrence of a key, or of a section compared without case, wins.
    const LookupCase cases[] = {
        {"Dialogs", "0", " padded value "},
        {"Dialogs", "1", std::nullopt},
        {"Dialogs", " 1", "leading blank in key"},
        {"Dialogs", "2 ", "trailing blank in key"},
        {"Dialogs", "3", "\"quoted\"=with equals"},
        {"Dialogs", "", "empty key"},
        {"Dialogs", "4", std::nullopt},
        {" Spaced ", "a", "1"},
        {"Spaced", "a", std::nullopt},
        {" spaced ", "b", "2"},  // "[NotASection] " does not end with ']': no section, and no key either
        {" Spaced ", "[NotASection] ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookup(file, c.section, c.key), c.expected) << "[" << c.section << "]/" << c.key;
    }
    // Only Dialogs and ' Spaced ' exist, because the repeated '[dialogs]' adds none.
    EXPECT_EQ(file.sections().size(), 2u);
}

TEST(IniLanguageFile, BlankLinesAndCommentsAreSkippedButIndentedOnesAreNot) {
    // Only a ';' in the first column marks a comment, so ' ;d=2' is an ordinary key named ' ;d'.
    const IniFile file = IniFile::parseLanguageFile("[S]\n;c=1\n \n ;d=2\n\n[T]\n");
    EXPECT_FALSE(file.hasKey("S", ";c"));
    EXPECT_EQ(file.readString("S", " ;d"), "2");
    EXPECT_TRUE(file.hasSection("T"));
}

TEST(IniHostileInput, NeverCrashesAndKeepsWhatItCanRead) {
    // A key and a value of 1 MiB each check that long lines are not cut short.
    std::string huge = "[S]\n" + std::string(1 << 20, 'k') + "=" + std::string(1 << 20, 'v');
    std::string nul("[S]\0\n[T]\na\0b=c\0d\r\n[", 20);
    const std::string cases[] = {huge, nul, "[", "]", "=", "[]", "[]\n=\n", "\r\r\r\n\n", std::string(4096, '[')};
    for (const std::string& bytes : cases) {
        const IniFile profile = IniFile::parseProfile(bytes);
        const IniFile language = IniFile::parseLanguageFile(bytes);
        // Serializing a parse result and parsing that text again must reproduce the same text, so
        // damaged input can never be written back in a form that reads differently.
        EXPECT_EQ(IniFile::parseProfile(profile.serialize()).serialize(), profile.serialize());
        EXPECT_EQ(IniFile::parseLanguageFile(language.serialize()).serialize(), language.serialize());
    }
    // The uppercase lookup finds the lowercase key of the same length, so names compare without
    // case even at this size.
    EXPECT_EQ(IniFile::parseProfile(huge).readString("S", std::string(1 << 20, 'K')).size(), 1u << 20);
    const IniFile withNul = IniFile::parseProfile(nul);
    // NUL bytes inside a key and a value survive parsing, so names are handled by length and not
    // as C strings.
    EXPECT_EQ(withNul.readString("T", std::string_view("a\0b", 3)), std::string("c\0d", 3));
    EXPECT_TRUE(withNul.hasSection("S"));  // text after the closing bracket is ignored
}

}  // namespace
}  // namespace rz
