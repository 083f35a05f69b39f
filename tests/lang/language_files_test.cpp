// Checks the two language files that ship with the program.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "lang/text_format.h"
#include "lang/zv_lan.h"

namespace rz {
namespace {

constexpr int kTextCount = 177;
const std::string kLanguageDir = RIZAZIVE_LANGUAGE_DIR;
const char* const kFiles[] = {"rizazive.de", "rizazive.en"};

// The texts the program fills in, with the values it passes; every other text takes none.
const std::map<int, std::vector<std::string>> kPlaceholders = {
    {1, {"%s"}},   // tournament name
    {5, {"%s"}},   // tournament name
    {11, {"%s"}},  // machine name
    {23, {"%d"}},  // contact count
    {24, {"%d"}},  // participant count
    {25, {"%d"}},  // participant count
    {26, {"%s"}},  // prize pool with its currency
    {34, {"%s"}},  // display name
    {41, {"%d"}},  // imported contacts
    {52, {"%s"}},  // tournament name
    {66, {"%s"}},  // surname and first name
    {100, {"%s"}}, // tournament name
    {105, {"%s"}}, // display name
    {120, {"%s"}}, // tournament name
    {121, {"%s"}}, // path of the damaged copy
    {122, {"%s"}}, // path of the damaged copy
    {123, {"%s", "%s"}},  // file, reason
    {125, {"%s"}}, // database file
    {126, {"%s", "%s"}},  // database file, problem
    {127, {"%s", "%s"}},  // package file, problem
    {129, {"%s", "%s"}},  // file, reason
    {130, {"%s"}}, // tournament name
    {142, {"%s"}}, // the database's reason
    {143, {"%d"}}, // contact count (one)
    {144, {"%d"}}, // participant count (one)
    {145, {"%d"}}, // persons skipped by an import
    {148, {"%s"}}, // the database's reason
    {149, {"%s", "%s"}},  // machine name, tournament name
    {150, {"%s"}}, // the database's reason
    {151, {"%s"}}, // the database's reason
    {152, {"%s", "%s"}},  // match number, tournament name
    {153, {"%s", "%s", "%s"}},  // match, the match that blocks it (twice)
    {155, {"%s", "%s"}},  // tournament name, the database's reason
    {156, {"%s", "%s"}},  // journal file, reason
    {158, {"%s", "%s"}},  // camera name, reason
    {159, {"%s", "%s"}},  // camera name, reason
    {161, {"%s"}}, // the live view's address
    {164, {"%s", "%s"}},  // address and port, reason
    {169, {"%s", "%s"}},  // tournament, reason
    {176, {"%s"}},  // machine number
    {177, {"%s"}},  // match number
    {185, {"%s", "%s", "%s"}},  // machine name, the two players of the match pushed back
    {200, {"%s"}},  // language file
    {201, {"%s", "%d", "%s"}},  // language file, missing texts, the first of them
    {205, {"%s"}},  // the database's reason
    {215, {"%s", "%s"}},  // database file, what is wrong with it
    {220, {"%s"}},  // database file
    {221, {"%s"}},  // database file
    {230, {"%s", "%s"}},  // data folder, reason
    {232, {"%s"}},  // database file
    {250, {"%s", "%s"}},  // database file, what is wrong
    {251, {"%s", "%s"}},  // tournament name, why its file could not be written
    {245, {"%s", "%s"}},  // journal file, lines that waited
    {246, {"%s"}},  // tournament
    {132, {"%s"}}, // money amount
    {134, {"%s"}}, // tournament winner
};

TzvLan load(const std::string& name) {
    TzvLan lan;
    EXPECT_TRUE(lan.loadLanguage(kLanguageDir + "/" + name)) << name;
    return lan;
}

TEST(LanguageFiles, HoldEveryTextWithTheRightPlaceholders) {
    const TzvLan german = load(kFiles[0]);
    for (const char* name : kFiles) {
        const TzvLan lan = load(name);
        EXPECT_GE(lan.textCount(), static_cast<std::size_t>(kTextCount)) << name;
        EXPECT_EQ(lan.textCount(), german.textCount()) << name;
        for (int n = 0; n < static_cast<int>(lan.textCount()); ++n) {
            // Texts are numbered in ranges: both files hold the same numbers, none below the first gap.
            EXPECT_EQ(lan.hasText(n), german.hasText(n)) << name << " text " << n;
            if (n >= kTextCount && !lan.hasText(n)) continue;
            const std::string& text = lan.text(n);
            EXPECT_FALSE(text.empty()) << name << " text " << n;
            EXPECT_EQ(text.find("???"), std::string::npos) << name << " text " << n;
            const auto expected = kPlaceholders.find(n);
            EXPECT_EQ(listPlaceholders(text),
                      expected != kPlaceholders.end() ? expected->second : std::vector<std::string>{})
                << name << " text " << n << ": " << text;
            // A percent sign that is no placeholder would be misread by whoever fills the text.
            EXPECT_EQ(formatText(text, {"X", 1}).find('%'), std::string::npos) << name << " text " << n;
        }
    }
}

TEST(LanguageFiles, AreWindows1252WithCrLfLineEnds) {
    for (const char* name : kFiles) {
        std::string bytes;
        ASSERT_TRUE(readWholeFile(kLanguageDir + "/" + name, bytes)) << name;
        // The code page line holds the umlauts, sharp s and the euro sign as single bytes.
        EXPECT_NE(bytes.find("\xe4 \xf6 \xfc \xc4 \xd6 \xdc \xdf \x80"), std::string::npos) << name;
        EXPECT_EQ(bytes.find("\xc3"), std::string::npos) << name << " looks UTF-8 encoded";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " at byte " << i;
            }
        }
    }
    EXPECT_EQ(load("rizazive.de").text(57), "St\xe4rke");
    EXPECT_EQ(load("rizazive.de").text(115), "Freilos");
}

}  // namespace
}  // namespace rz
