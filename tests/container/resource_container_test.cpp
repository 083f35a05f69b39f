/*
 * Tests the .c3c resource container at three levels: the stored fixture files byte by byte,
 * ResourceContainer opening a file or a byte buffer and finding entries by name, and the functions
 * that build, list and search the unpacked data. The unpacked data is a chain of entries. Each
 * entry has a 268-byte header (a name length byte, 255 name bytes, then three little-endian 32-bit
 * fields, the middle one the data size) followed by that many data bytes, and the chain is packed
 * as one compressed stream. Lookups ignore letter case, the first match wins, and in these tests a
 * failed open keeps the data already loaded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/atomic_file.h"
#include "container/compressed_stream.h"
#include "container/container_entries.h"
#include "container/decompression_error.h"
#include "container/resource_container.h"

namespace rz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The fixture folder comes from RIZAZIVE_TEST_DATA_DIR, which must be defined at compile time.
const std::string kDataDir = std::string(RIZAZIVE_TEST_DATA_DIR) + "/container/";

// A failed read is recorded as a test failure but still returns an empty vector, so the caller's
// own checks fail next.
Bytes readFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(kDataDir + name, bytes)) << name;
    return Bytes(bytes.begin(), bytes.end());
}

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::string textOf(std::span<const std::uint8_t> data) { return std::string(data.begin(), data.end()); }

// Reads the little-endian 32-bit value starting at index at; needs at + 4 bytes.
std::uint32_t le32At(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    // The process id plus a counter shared by all TempDirs in the process keep folders distinct
    // across parallel test processes and across TempDirs in one test.
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("rizazive-container-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// ASSERT_TRUE in a void helper ends only the helper on failure; the calling test carries on after
// it.
void writeBytes(const std::string& path, const Bytes& bytes) {
    ASSERT_TRUE(writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                           bytes.size())));
}

TEST(ContainerFixture, TinyContainerFieldByField) {
    // tiny.c3c holds "XP16e.icl" = "ICON16e" and "Readme.TXT" = "dart dart dart dart dart".
    const Bytes file = readFixture("tiny.c3c");
    ASSERT_EQ(file.size(), 69u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x57, 0x52, 0x5A, 0x4C}));
    // 567 = two 268-byte headers plus 7 and 24 data bytes.
    EXPECT_EQ(le32At(file, 4), 2 * 268 + 7 + 24u);
    // 8 header bytes + 2 length bytes + 59 block bytes = 69, the whole file.
    EXPECT_EQ(file[8] | (file[9] << 8), 59);  // the one block runs to the end of the file
    EXPECT_EQ(file[10], 0x40);                // packed, not stored

    const Bytes data = unpackStream(file);
    ASSERT_EQ(data.size(), 567u);
    EXPECT_EQ(data[0], 9);
    EXPECT_EQ(std::string(data.begin() + 1, data.begin() + 10), "XP16e.icl");
    EXPECT_EQ(data[10], 0);  // the unused rest of the name field
    EXPECT_EQ(le32At(data, 256), 0u);
    EXPECT_EQ(le32At(data, 260), 7u);
    EXPECT_EQ(le32At(data, 264), 0u);
    EXPECT_EQ(std::string(data.begin() + 268, data.begin() + 275), "ICON16e");
    // The second header starts at 268 + 7 = 275, so its size field is at 275 + 260 and its data at
    // 275 + 268.
    EXPECT_EQ(data[275], 10);
    EXPECT_EQ(std::string(data.begin() + 276, data.begin() + 286), "Readme.TXT");
    EXPECT_EQ(le32At(data, 275 + 260), 24u);
    EXPECT_EQ(std::string(data.begin() + 275 + 268, data.end()), "dart dart dart dart dart");

    // The packer of today still writes the same bytes.
    EXPECT_EQ(packContainer(std::vector<ContainerEntry>{{"XP16e.icl", bytesOf("ICON16e")},
                                                        {"Readme.TXT", bytesOf("dart dart dart dart dart")}}),
              file);
}

TEST(ContainerFixture, LzhufAndEmptyContainers) {
    const Bytes lzh = readFixture("tiny_lzh.c3c");
    EXPECT_EQ(Bytes(lzh.begin(), lzh.begin() + 4), (Bytes{0x21, 0x48, 0x5A, 0x4C}));
    // The two fixtures hold the same unpacked data, one per method.
    EXPECT_EQ(unpackStream(lzh), unpackStream(readFixture("tiny.c3c")));

    // An empty container is the LZRW1/KH header with size 0 followed by the single empty stored
    // block.
    EXPECT_EQ(readFixture("empty.c3c"), (Bytes{0x57, 0x52, 0x5A, 0x4C, 0, 0, 0, 0, 0x01, 0x00, 0x80}));
}

TEST(ResourceContainer, OpensAFileAndFindsEntriesWithoutRegardToCase) {
    ResourceContainer container;
    ASSERT_TRUE(container.open(kDataDir + "tiny.c3c"));
    for (const char* name : {"XP16e.icl", "xp16e.icl", "XP16E.ICL", "Xp16E.IcL"}) {
        std::span<const std::uint8_t> data;
        ASSERT_TRUE(container.find(name, data)) << name;
        EXPECT_EQ(textOf(data), "ICON16e");
        EXPECT_TRUE(container.contains(name));
    }
    std::span<const std::uint8_t> data;
    EXPECT_TRUE(container.find("readme.txt", data));
    EXPECT_EQ(textOf(data), "dart dart dart dart dart");
    // A prefix, a trailing space, another name and the empty name all fail: matching ignores case
    // only.
    for (const char* name : {"XP16e", "XP16e.icl ", "XP24e.icl", ""}) {
        EXPECT_FALSE(container.find(name, data)) << name;
        EXPECT_FALSE(container.contains(name)) << name;
    }
}

TEST(ResourceContainer, AccentedNamesMatchInEitherCase) {
    const std::vector<ContainerEntry> entries = {{"\xC4rger\x8A.icl", bytesOf("1")}};  // ÄrgerŠ
    ResourceContainer container;
    ASSERT_TRUE(container.openBytes(packContainer(entries)));
    // Case matching covers these accented bytes too, but a plain 'a' does not match the accented
    // letter.
    EXPECT_TRUE(container.contains("\xE4RGER\x9A.ICL"));  // äRGERš
    EXPECT_FALSE(container.contains("arger\x9A.icl"));
}

TEST(ResourceContainer, FirstMatchingEntryWins) {
    // The writer refuses duplicates, so the data is laid out by hand.
    Bytes data = buildContainerData(std::vector<ContainerEntry>{{"icon", bytesOf("first")}});
    const Bytes second = buildContainerData(std::vector<ContainerEntry>{{"ICON", bytesOf("second")}});
    data.insert(data.end(), second.begin(), second.end());
    ResourceContainer container;
    ASSERT_TRUE(container.openBytes(packLzrw1khStream(data)));
    std::span<const std::uint8_t> found;
    ASSERT_TRUE(container.find("Icon", found));
    EXPECT_EQ(textOf(found), "first");
    EXPECT_EQ(container.entries().entries.size(), 2u);
}

TEST(ResourceContainer, ZeroEntriesOpenAndFindNothing) {
    ResourceContainer container;
    ASSERT_TRUE(container.open(kDataDir + "empty.c3c"));
    EXPECT_FALSE(container.contains("XP16e.icl"));
    EXPECT_FALSE(container.contains(""));
    const ContainerListing listing = container.entries();
    EXPECT_TRUE(listing.entries.empty());
    // A container with zero entries is not marked damaged.
    EXPECT_FALSE(listing.damaged);
}

TEST(ResourceContainer, MissingFileTellsTheErrorHook) {
    TempDir dir;
    const std::string path = dir.file("rizazive.c3c");
    ResourceContainer container;
    EXPECT_FALSE(container.open(path));  // silent without a hook

    std::vector<std::string> errors;
    container.setErrorHook([&](const std::string& text) { errors.push_back(text); });
    EXPECT_FALSE(container.open(path));
    // The hook receives the path inside double quotes.
    EXPECT_EQ(errors, std::vector<std::string>{"Failed to open file \"" + path + "\""});
}

// The container first holds an entry named with the full path of a valid container file; opening
// that file then returns false and leaves the loaded data in place.
TEST(ResourceContainer, OpenFailsWhenAnEntryIsNamedLikeTheFile) {
    TempDir dir;
    const std::string path = dir.file("inner.c3c");
    ASSERT_TRUE(writeContainerFile(path, std::vector<ContainerEntry>{{"other", bytesOf("x")}}));

    ResourceContainer container;
    ASSERT_TRUE(container.openBytes(packContainer(std::vector<ContainerEntry>{{path, bytesOf("self")}})));
    EXPECT_FALSE(container.open(path));
    EXPECT_TRUE(container.contains(path));  // the data stays as it was
}

TEST(ResourceContainer, ReportsBusyAndProgress) {
    const Bytes big(3 * 32768 + 10, 'p');
    ResourceContainer container;
    std::vector<std::string> events;
    container.setBusyHook([&](bool busy) { events.push_back(busy ? "busy" : "idle"); });
    container.setProgressHook([&](int percent) { events.push_back(std::to_string(percent)); });
    ASSERT_TRUE(container.openBytes(packContainer(std::vector<ContainerEntry>{{"big", big}})));
    // Hooks fire in this order: busy, one percent per block (268 + 98314 = 98582 unpacked bytes
    // need four blocks, giving 33, 66, 99, 100), idle, then 0 as the progress resets.
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "33", "66", "99", "100", "idle", "0"}));
}

TEST(ResourceContainer, DamagedStreamThrowsAndKeepsTheOldData) {
    ResourceContainer container;
    ASSERT_TRUE(container.open(kDataDir + "tiny.c3c"));

    Bytes damaged = readFixture("tiny.c3c");
    damaged.pop_back();
    std::vector<bool> busy;
    container.setBusyHook([&](bool b) { busy.push_back(b); });
    try {
        // openBytes throws here rather than returning false; the busy hook still gets false
        // afterwards, and the container keeps its earlier data.
        container.openBytes(damaged);
        FAIL() << "a truncated stream must not open";
    } catch (const DecompressionError& e) {
        EXPECT_STREQ(e.what(), "Lzrw1 : Error reading from input stream !");
    }
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(container.contains("xp16e.icl"));

    TempDir dir;
    const std::string path = dir.file("bad.c3c");
    writeBytes(path, {'M', 'Z', 0, 0, 0, 0, 0, 0});
    // A file with an unknown signature also makes open throw instead of returning false.
    EXPECT_THROW(container.open(path), DecompressionError);
}

TEST(ContainerEntries, DamagedLayoutsEndTheWalk) {
    // One entry 'a' with 4 data bytes is 268 + 4 = 272 bytes, with its size field at offset 260.
    const Bytes good = buildContainerData(std::vector<ContainerEntry>{{"a", bytesOf("AAAA")}});
    struct Case {
        const char* what;
        Bytes data;
        std::size_t entries;
        bool damaged;
    };
    auto withSize = [&](std::uint32_t size) {
        Bytes b = good;
        for (int k = 0; k < 4; ++k) {
            b[260 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (8 * k));
        }
        return b;
    };
    auto withTail = [&](std::size_t n) {
        Bytes b = good;
        b.resize(b.size() + n, 0);
        return b;
    };
    // A size of 0 leaves the 4 data bytes as a tail too short for a header, so 'a' is listed but
    // the walk reports damage. 268 trailing zero bytes form a complete second entry with a
    // zero-length name and no data. 0xFFFFFFFC and 0x7FFFFFFF exceed the data whether read as
    // signed or unsigned.
    const std::vector<Case> cases = {
        {"one good entry", good, 1, false},
        {"header cut off", Bytes(good.begin(), good.begin() + 200), 0, true},
        {"data cut off", Bytes(good.begin(), good.end() - 1), 0, true},
        {"size beyond the end", withSize(5), 0, true},
        {"negative size", withSize(0xFFFFFFFC), 0, true},
        {"largest size", withSize(0x7FFFFFFF), 0, true},
        {"zero size leaves four bytes that are no header", withSize(0), 1, true},
        {"a tail too short for a header", withTail(267), 1, true},
        {"an empty entry after the good one", withTail(268), 2, false},
    };
    for (const Case& c : cases) {
        const ContainerListing listing = listEntries(c.data);
        EXPECT_EQ(listing.entries.size(), c.entries) << c.what;
        EXPECT_EQ(listing.damaged, c.damaged) << c.what;
        // findEntry finds 'a' exactly when the walk lists it: a cut header or a bad size hides it
        // from both.
        EXPECT_EQ(findEntry(c.data, "a").found, c.entries > 0) << c.what;
    }
}

TEST(ContainerEntries, WriterRefusesWhatCannotBeStoredOrFound) {
    // 255 is the most a one-byte name length holds, so 256 is refused; names that differ only in
    // case are refused too, since a lookup would only ever reach the first of them.
    const std::string longest(255, 'n');
    EXPECT_NO_THROW(buildContainerData(std::vector<ContainerEntry>{{longest, {}}}));
    EXPECT_THROW(buildContainerData(std::vector<ContainerEntry>{{longest + "n", {}}}), std::invalid_argument);
    EXPECT_THROW(buildContainerData(std::vector<ContainerEntry>{{"Icon", {}}, {"iCON", {}}}),
                 std::invalid_argument);
}

TEST(ContainerEntries, WriteListAndFindRoundTrip) {
    std::vector<ContainerEntry> entries;
    for (const char* suffix : {"16e", "16d", "16h", "24e", "24d", "24h"}) {
        // Entry sizes run 1000, 1777, up to 4885, each filled with a simple byte pattern, and an
        // empty entry follows.
        Bytes icons(1000 + entries.size() * 777);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            icons[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
        }
        entries.push_back({std::string("XP") + suffix + ".icl", icons});
    }
    entries.push_back({"empty", {}});

    TempDir dir;
    const std::string path = dir.file("rizazive.c3c");
    ASSERT_TRUE(writeContainerFile(path, entries));
    ResourceContainer container;
    ASSERT_TRUE(container.open(path));
    const ContainerListing listing = container.entries();
    ASSERT_EQ(listing.entries.size(), entries.size());
    EXPECT_FALSE(listing.damaged);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(listing.entries[i].name, entries[i].name);
        EXPECT_EQ(Bytes(listing.entries[i].data.begin(), listing.entries[i].data.end()), entries[i].data);
        std::span<const std::uint8_t> found;
        ASSERT_TRUE(container.find(entries[i].name, found));
        // find returns a span over the same bytes that entries() lists, not a copy.
        EXPECT_EQ(found.data(), listing.entries[i].data.data());
    }
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(writeContainerFile(dir.file("no/such/folder/x.c3c"), entries));
}

}  // namespace
}  // namespace rz
