// The language at start: the file on disk is checked against the texts the program carries
// itself; a missing or damaged file is named to the operator and the carried texts take over.
#include "lang/program_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "base/atomic_file.h"
#include "lang/builtin_language.h"

namespace rz {
namespace {

namespace fs = std::filesystem;

const std::string kLanguageDir = RIZAZIVE_LANGUAGE_DIR;
const char* const kFiles[] = {"rizazive.de", "rizazive.en"};

std::string shipped(int language) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(kLanguageDir + "/" + kFiles[language], bytes));
    return bytes;
}

// The shipped file with the first line that starts with `line` taken out.
std::string without(std::string bytes, const std::string& line) {
    const std::size_t at = bytes.find("\r\n" + line);
    EXPECT_NE(at, std::string::npos) << line;
    bytes.erase(at, bytes.find("\r\n", at + 2) - at);
    return bytes;
}

TEST(ProgramLanguage, CarriesTheShippedFilesByteForByte) {
    for (int language : {0, 1}) EXPECT_EQ(BuiltInLanguageFile(language), shipped(language)) << kFiles[language];
}

// Each damage, in both languages: the message names the file (and what is missing) in the
// operator's language, and afterwards every text is the carried one, none "???".
TEST(ProgramLanguage, AMissingOrDamagedFileIsNamedAndTheCarriedTextsTakeOver) {
    const fs::path folder = fs::temp_directory_path() / ("rizazive-lang-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* what;
        std::function<std::string(int)> bytes;  // nullptr: no file
        int message;                            // 0: none
        std::string named;                      // in the message
    };
    const Case cases[] = {
        {"whole", [](int l) { return shipped(l); }, 0, ""},
        {"missing", nullptr, 200, ""},
        {"a text lost", [](int l) { return without(shipped(l), "57="); }, 201, "[Dialogs] 57"},
        {"a text emptied", [](int l) {
             std::string b = without(shipped(l), "12=");
             return b.insert(b.find("\r\n13="), "\r\n12=");
         }, 201, "[Dialogs] 12"},
        {"a dialog caption lost", [](int l) { return without(shipped(l), "_4B627C25="); }, 201, "_4B627C25"},
        {"cut short", [](int l) { return shipped(l).substr(0, 3000); }, 201, "..."},
        {"not a language file", [](int) { return std::string(5000, '\x01'); }, 201, "[Dialogs] 0"},
    };
    for (int language : {0, 1}) {
        TzvLan carried;
        carried.loadLanguageFromBytes(BuiltInLanguageFile(language));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + kFiles[language]);
            const std::string file = (folder / kFiles[language]).string();
            fs::remove(file);
            if (c.bytes) ASSERT_TRUE(writeFileAtomically(file, c.bytes(language)));
            TzvLan lan;
            const std::string message = LoadProgramLanguage(lan, file, language);
            EXPECT_EQ(lan.fileName(), file);
            if (c.message == 0) {
                EXPECT_EQ(message, "");
            } else {
                const std::string& pattern = carried.text(c.message);
                EXPECT_EQ(message.substr(0, 10), pattern.substr(0, 10)) << message;
                EXPECT_NE(message.find(file), std::string::npos) << message;
                EXPECT_NE(message.find(c.named), std::string::npos) << message;
                EXPECT_EQ(message.find("???"), std::string::npos) << message;
            }
            ASSERT_EQ(lan.textCount(), carried.textCount());
            for (int n = 0; n < static_cast<int>(carried.textCount()); ++n) EXPECT_EQ(lan.text(n), carried.text(n)) << n;
            EXPECT_TRUE(lan.dialogSections().hasSection("frmSettings"));
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rz
