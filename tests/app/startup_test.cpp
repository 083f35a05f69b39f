#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "db/device_store.h"

namespace rz::test {
namespace {

class Startup : public AppFixture {
protected:
    Tdata& makeWithDatabases() {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        data = std::make_unique<Tdata>(options);
        return *data;
    }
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
