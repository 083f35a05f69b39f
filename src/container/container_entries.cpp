/*
 * Walks and builds the unpacked data of a resource container: a run of fixed 268-byte headers,
 * each followed by its data. readEntry checks one header at a time. listEntries and findEntry both
 * advance by header plus data size until readEntry reports the end or damage. Their spans point
 * into the caller's buffer, which must outlive them. buildContainerData checks every entry first,
 * then writes the layout.
 */
#include "container/container_entries.h"

#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "container/entry_name.h"

namespace rz {

namespace {

struct EntryHeader {
    std::string_view name;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
};

enum class Step { Entry, End, Damaged };

// Reads the entry header at pos and checks that its data fits.
Step readEntry(std::span<const std::uint8_t> buf, std::size_t pos, EntryHeader& header) {
    // Callers pass pos at most buf.size(), as each step moves to the end of data already checked
    // to fit; End is reported only exactly at the end of the buffer.
    const std::size_t left = buf.size() - pos;
    if (left == 0) {
        return Step::End;
    }
    if (left < kEntryHeaderSize) {
        return Step::Damaged;
    }
    const std::uint8_t* p = buf.data() + pos;
    const std::uint32_t raw = std::uint32_t{p[260]} | (std::uint32_t{p[261]} << 8) |
                              (std::uint32_t{p[262]} << 16) | (std::uint32_t{p[263]} << 24);
    // Sizes are signed in the format, so values above INT32_MAX are negative sizes.
    if (raw > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return Step::Damaged;  // a negative size
    }
    if (raw > left - kEntryHeaderSize) {
        return Step::Damaged;
    }
    // The length byte is at most 255, so the view stays inside the 256-byte name field.
    header.name = std::string_view(reinterpret_cast<const char*>(p + 1), p[0]);
    header.dataOffset = pos + kEntryHeaderSize;
    header.dataSize = raw;
    return Step::Entry;
}

}  // namespace

ContainerListing listEntries(std::span<const std::uint8_t> unpacked) {
    ContainerListing listing;
    std::size_t pos = 0;
    EntryHeader header;
    for (;;) {
        const Step step = readEntry(unpacked, pos, header);
        if (step != Step::Entry) {
            // Entries read before a damaged header stay in the listing.
            listing.damaged = step == Step::Damaged;
            return listing;
        }
        listing.entries.push_back(
            {std::string(header.name), unpacked.subspan(header.dataOffset, header.dataSize)});
        pos = header.dataOffset + header.dataSize;
    }
}

EntryLookup findEntry(std::span<const std::uint8_t> unpacked, std::string_view name) {
    std::size_t pos = 0;
    EntryHeader header;
    // A damaged header stops the search like the end of data, so the result is simply not found.
    while (readEntry(unpacked, pos, header) == Step::Entry) {
        if (sameEntryName(header.name, name)) {
            return {true, unpacked.subspan(header.dataOffset, header.dataSize)};
        }
        pos = header.dataOffset + header.dataSize;
    }
    return {};
}

std::vector<std::uint8_t> buildContainerData(std::span<const ContainerEntry> entries) {
    std::size_t total = 0;
    std::unordered_set<std::string> seen;
    // Every entry is validated before anything is written, so a throw leaves no partial output.
    for (const ContainerEntry& e : entries) {
        if (e.name.size() > kEntryNameMax) {
            throw std::invalid_argument("entry name longer than 255 characters: " + e.name);
        }
        if (e.data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::invalid_argument("entry data of 2 GiB or more: " + e.name);
        }
        // Folds with lowerCp1252, the mapping sameEntryName uses, so "Setup" and "SETUP" count as
        // duplicates.
        std::string folded(e.name);
        for (char& c : folded) {
            c = static_cast<char>(lowerCp1252(static_cast<unsigned char>(c)));
        }
        if (!seen.insert(std::move(folded)).second) {
            throw std::invalid_argument("entry name given twice: " + e.name);
        }
        total += kEntryHeaderSize + e.data.size();
    }

    std::vector<std::uint8_t> out;
    out.reserve(total);
    for (const ContainerEntry& e : entries) {
        const std::size_t at = out.size();
        // Resizing zero-fills the header, which leaves the reserved fields and the rest of the
        // name field zero.
        out.resize(at + kEntryHeaderSize, 0);
        out[at] = static_cast<std::uint8_t>(e.name.size());
        for (std::size_t k = 0; k < e.name.size(); ++k) {
            out[at + 1 + k] = static_cast<std::uint8_t>(e.name[k]);
        }
        const auto size = static_cast<std::uint32_t>(e.data.size());
        for (int k = 0; k < 4; ++k) {
            out[at + 260 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (8 * k));
        }
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

}  // namespace rz
