#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "app_fixture.h"
#include "db/device_store.h"
#include "db/sqlite_db.h"

namespace rz::test {
namespace {

class Startup : public AppFixture {
protected:
    Tdata& makeWithDatabases() {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        if (answer) {
            options.askEmptyDatabase = [this](const std::string& caption, const std::string& message,
                                              const std::string& description) {
                questions.push_back({caption, message, description});
                return *answer;
            };
        }
        data = std::make_unique<Tdata>(options);
        return *data;
    }

    struct Question {
        std::string caption, message, description;
    };
    std::optional<bool> answer;  // the operator's answer to the question about a lost database
    std::vector<Question> questions;
};

TEST_F(Startup, TheFirstStartCreatesBothDatabasesWithOneMachine) {
    Tdata& first = makeWithDatabases();
    EXPECT_TRUE(first.StartupError().empty());
    ASSERT_EQ(first.engine->Automaten().Count(), 1);
    EXPECT_EQ(first.engine->Automaten()[0].FName, "Ger\xE4t 1");
    EXPECT_EQ(first.engine->Automaten()[0].FBgColor, 0xFF0000);
    EXPECT_TRUE(fs::exists(folder / "database/dart.ABS"));
    EXPECT_TRUE(fs::exists(folder / "database/contacts.abs"));
    // A second machine added by the operator; the next start creates no default machine again.
    DeviceRecord second;
    second.strName = "Ger\xE4t 2";
    second.dwBgColor = 0x0000FF;
    second.dwTextColor = 0xFFFFFF;
    ASSERT_TRUE(DeviceStore(first.databases).insert(second, clock.now()));
    data.reset();
    Tdata& again = makeWithDatabases();
    ASSERT_EQ(again.engine->Automaten().Count(), 2);
    EXPECT_EQ(again.engine->Automaten()[1].FName, "Ger\xE4t 2");
}

TEST_F(Startup, AnUnreadableDatabaseStopsTheStartWithItsMessageAndIsLeftAsItWas) {
    // A file that is no database at all is named in the message; nothing is written to it.
    for (const char* name : {"dart.ABS", "contacts.abs"}) {
        SCOPED_TRACE(name);
        fs::remove_all(folder / "database");
        fs::create_directories(folder / "database");
        if (std::string(name) == "contacts.abs") {
            makeWithDatabases();  // a good dart database beside it
            data.reset();
        }
        const fs::path file = folder / "database" / name;
        std::ofstream(file) << std::string(4096, 'x');
        Tdata& d = makeWithDatabases();
        const std::string expected = d.lan.text(126).substr(0, d.lan.text(126).find("%s"));
        EXPECT_EQ(d.StartupError().rfind(expected + file.string(), 0), 0u) << d.StartupError();
        EXPECT_FALSE(d.HasDatabases());
        data.reset();
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'x'));
    }
}

// A database of a newer program (the venue went back to an older package) is named as such in
// the operator's language, and the older program leaves it exactly as it was.
TEST_F(Startup, ADatabaseOfANewerProgramIsNamedAsSuchAndLeftAsItWas) {
    const fs::path file = folder / "database" / "dart.ABS";
    fs::create_directories(file.parent_path());
    {
        SqliteDb raw;
        ASSERT_TRUE(raw.open(file.string()));
        ASSERT_TRUE(raw.exec("PRAGMA journal_mode=WAL"));  // as every version of the program keeps it
        ASSERT_TRUE(raw.exec("PRAGMA user_version=99"));
    }
    std::ifstream before(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    Tdata& d = makeWithDatabases();
    EXPECT_EQ(d.StartupError(), d.lan.formatted(232, {file.string()}));
    EXPECT_FALSE(d.HasDatabases());
    data.reset();
    std::ifstream after(file, std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(after)), {}) == bytes) << "the file was changed";
}

// A database file that is missing or empty in a folder the evening was played in before (a
// state file, kept ended tournaments, a journal) is never replaced without a word: the operator
// is asked, naming the file, and starts with an empty database or ends with the file left as it
// was. A folder that never held a database gets both without a question.
TEST_F(Startup, ALostDatabaseOfAUsedFolderIsNamedAndReplacedOnlyWhenTheOperatorSaysSo) {
    struct Case {
        const char* file;
        bool empty;           // an empty file rather than none
        const char* history;  // what shows the folder was used, under system/var
        bool yes;
    };
    const Case cases[] = {
        {"dart.ABS", false, "rizazive.state", false},
        {"dart.ABS", true, "journal.csv", true},
        {"contacts.abs", false, "rizazive.20261213190000.00000000000000a1.ended", true},
        {"contacts.abs", true, "journal-2026-12-12.csv", false},
    };
    answer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.empty ? " empty, " : " missing, ") + c.history);
        fs::remove_all(folder / "database");
        fs::remove_all(folder / "system/var");
        questions.clear();
        makeWithDatabases();  // the first start: nothing asked
        EXPECT_TRUE(questions.empty());
        ASSERT_TRUE(data->StartupError().empty()) << data->StartupError();
        data.reset();

        std::ofstream(folder / "system/var" / c.history) << "x";
        const fs::path file = folder / "database" / c.file;
        fs::remove(file);
        if (c.empty) std::ofstream{file};
        answer = c.yes;
        Tdata& d = makeWithDatabases();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].message, d.lan.formatted(c.empty ? 221 : 220, {file.string()}));
        EXPECT_EQ(questions[0].description, d.lan.text(std::string(c.file) == "dart.ABS" ? 222 : 223));
        EXPECT_EQ(questions[0].caption, d.lan.text(224));
        if (c.yes) {
            EXPECT_TRUE(d.StartupError().empty()) << d.StartupError();
            EXPECT_TRUE(d.HasDatabases());
            EXPECT_GT(fs::file_size(file), 0u);
        } else {
            EXPECT_FALSE(d.StartupError().empty());
            EXPECT_TRUE(d.StartupDeclined()) << "the question said it all";
            EXPECT_FALSE(d.HasDatabases());
            EXPECT_EQ(fs::exists(file), c.empty);
            if (c.empty) EXPECT_EQ(fs::file_size(file), 0u);
        }
        data.reset();
    }
    // With nobody to ask, such a start ends with the file named.
    fs::remove(folder / "database/dart.ABS");
    answer.reset();
    Tdata& alone = makeWithDatabases();
    EXPECT_EQ(alone.StartupError(), alone.lan.formatted(220, {(folder / "database/dart.ABS").string()}));
    EXPECT_FALSE(alone.StartupDeclined());
    EXPECT_FALSE(fs::exists(folder / "database/dart.ABS"));
}

TEST_F(Startup, TheIconSetsComeFromTheResourceContainerAndADamagedOneIsReported) {
    const fs::path built = fs::path(RIZAZIVE_BUILD_DIR) / "system/shared/rizazive.c3c";
    if (!fs::exists(built)) GTEST_SKIP() << "the graphics generator has not run";
    fs::create_directories(folder / "system/shared");
    fs::copy_file(built, folder / "system/shared/rizazive.c3c");
    Tdata& d = make();
    EXPECT_TRUE(d.iconError.empty());
    for (const std::string& set : d.iconSets) EXPECT_FALSE(set.empty());
    data.reset();
    std::string bytes(fs::file_size(built), '\0');
    std::ifstream(built, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(bytes.size() / 2);  // cut in the middle
    std::ofstream(folder / "system/shared/rizazive.c3c", std::ios::binary | std::ios::trunc) << bytes;
    Tdata& damaged = make();
    EXPECT_FALSE(damaged.iconError.empty());
    EXPECT_EQ(damaged.engine->Automaten().Count(), 1) << "the program runs on without icons";
}

TEST_F(Startup, AGraphicsPackageThatCannotBeLoadedIsReported) {
    const fs::path built = fs::path(RIZAZIVE_BUILD_DIR) / "system/dat/dart.c3o";
    if (!fs::exists(built)) GTEST_SKIP() << "the graphics generator has not run";
    fs::create_directories(folder / "system/dat");
    const fs::path package = folder / "system/dat/dart.c3o";
    fs::copy_file(built, package);
    Tdata& good = make();
    good.ShowScreen();
    EXPECT_TRUE(good.notices.empty());
    EXPECT_GE(good.surface.FontCount(), 4);
    data.reset();
    // One flipped bit in the middle of the package.
    std::string bytes(fs::file_size(package), '\0');
    std::ifstream(package, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    std::ofstream(package, std::ios::binary | std::ios::trunc) << bytes;
    Tdata& damaged = make();
    damaged.ShowScreen();
    ASSERT_EQ(damaged.notices.size(), 1u);
    EXPECT_NE(damaged.notices[0].find(package.string()), std::string::npos) << damaged.notices[0];
}

}  // namespace
}  // namespace rz::test
