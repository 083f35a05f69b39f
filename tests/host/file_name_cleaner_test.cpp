#include "host/file_name_cleaner.h"

#include <gtest/gtest.h>

#include <string>

namespace rz {
namespace {

struct CleanerCase {
    std::string name;
    std::string expected;
};

TEST(FileNameCleaner, ReplacesForbiddenCharactersAndKeepsTheLength) {
    const CleanerCase cases[] = {
        {"", "unknown"},
        {"Sommercup 2024", "Sommercup 2024"},
        {"...", "___"},
        {"..", "__"},
        {"a\"b*c.d/e:f<g>h?i\\j|k", "a_b_c_d_e_f_g_h_i_j_k"},
        {"O'Brien's Cup", "O\xB4" "Brien\xB4s Cup"},
        {"'", "\xB4"},
        // Windows-1252 letters and the broken bar pass unchanged.
        {"M\xFCller \xA6 \x80", "M\xFCller \xA6 \x80"},
        // Control bytes would cut the path or break it across lines.
        {std::string("a\0b\nc\td\x7F", 8), "a_b_c_d_"},
        {"../../etc/passwd", "______etc_passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cleaned = CleanFileName(c.name);
        EXPECT_EQ(cleaned, c.expected);
        if (!c.name.empty()) {
            EXPECT_EQ(cleaned.size(), c.name.size());
        }
    }
}

}  // namespace
}  // namespace rz
