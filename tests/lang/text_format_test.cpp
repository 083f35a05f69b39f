#include "lang/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rz {
namespace {

TEST(FormatText, FillsPlaceholdersSafely) {
    struct Case {
        const char* pattern;
        std::string expected;
    };
    const Case withNameAndCount[] = {
        {"Turnier \"%s\": %d Pl\xe4tze", "Turnier \"Cup\": 3 Pl\xe4tze"},
        {"%1:d of %0:s", "3 of Cup"},
        {"%s %s %s %s", "Cup 3  "},          // values missing: placeholders stay empty
        {"%d/%s", "Cup/3"},                  // any value fits any placeholder
        {"100 %% sicher", "100 % sicher"},
        {"50 % oder %", "50 % oder %"},      // a lone percent sign stays as it is
        {"%n %p %f %*d", "%n %p %f %*d"},    // unknown placeholders are copied, never interpreted
        {"[%5s|%-5s]", "[  Cup|3    ]"},
        {"%.2s %.3d", "Cu 003"},
        {"%x", "Cup"},
    };
    for (const auto& c : withNameAndCount) EXPECT_EQ(formatText(c.pattern, {"Cup", 3}), c.expected) << c.pattern;
    EXPECT_EQ(formatText("%x %X %u %d", {255, 255, -1, -7}), "ff FF 18446744073709551615 -7");
    EXPECT_EQ(formatText("%.4d", {-7}), "-0007");
    // Hostile widths are capped instead of allocating without limit.
    EXPECT_EQ(formatText("%99999999999999999999s", {"a"}).size(), 255u);
    EXPECT_EQ(formatText("%99999999999999999999:s|%s", {"a", "b"}), "|");
}

TEST(FormatText, ListsPlaceholdersInOrder) {
    EXPECT_EQ(listPlaceholders("%s hat %d Spiele, 100 %% %0:s %-3X %"),
              (std::vector<std::string>{"%s", "%d", "%s", "%x"}));
    EXPECT_TRUE(listPlaceholders("kein Platzhalter").empty());
}

}  // namespace
}  // namespace rz
