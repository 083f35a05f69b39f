#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The unpacked data of a resource container is a plain sequence of entries:
//   0    256  name: a length byte and up to 255 characters (8-bit), the rest unused
//   256  4    reserved
//   260  4    data size S, signed little-endian
//   264  4    reserved
//   268  S    data
inline constexpr std::size_t kEntryNameField = 256;
inline constexpr std::size_t kEntryHeaderSize = 268;
inline constexpr std::size_t kEntryNameMax = 255;

// One entry seen in place: its data points into the unpacked buffer.
struct ContainerEntryView {
    std::string name;
    std::span<const std::uint8_t> data;
};

// The entries in order. An entry whose header or data does not fit into the rest of the
// buffer, or whose size is negative, ends the walk and sets damaged, as does a tail too
// short for a header.
struct ContainerListing {
    std::vector<ContainerEntryView> entries;
    bool damaged = false;
};

ContainerListing listEntries(std::span<const std::uint8_t> unpacked);

// The data of the first entry whose name matches without regard to letter case; found is
// false when no entry matches before the walk ends.
struct EntryLookup {
    bool found = false;
    std::span<const std::uint8_t> data;
};

EntryLookup findEntry(std::span<const std::uint8_t> unpacked, std::string_view name);

// An entry to be written.
struct ContainerEntry {
    std::string name;
    std::vector<std::uint8_t> data;
};

// Lays the entries out as unpacked container data (reserved fields and the unused rest
// of the name field zero). Throws std::invalid_argument for a name longer than 255
// characters, data of 2 GiB or more, or two names equal without regard to letter case
// (the second could never be found).
std::vector<std::uint8_t> buildContainerData(std::span<const ContainerEntry> entries);

}  // namespace rz
