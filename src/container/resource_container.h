#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "container/container_entries.h"

namespace rz {

// A packed resource container (system/shared/rizazive.c3c): one compressed stream that,
// unpacked in memory, is a sequence of named entries. Lookups compare names without
// regard to letter case; the first matching entry wins. Data handed out by find() stays
// valid while the container lives and is not opened again.
class ResourceContainer {
public:
    using ErrorHook = std::function<void(const std::string& text)>;
    using ProgressHook = std::function<void(int percent)>;
    using BusyHook = std::function<void(bool busy)>;

    void setErrorHook(ErrorHook hook) { onError_ = std::move(hook); }
    void setProgressHook(ProgressHook hook) { onProgress_ = std::move(hook); }
    void setBusyHook(BusyHook hook) { onBusy_ = std::move(hook); }

    // Reads and unpacks the file. Fails when an entry named like the file name already
    // exists in the current data, and when the file cannot be read (the error hook is
    // told "Failed to open file " and the name in quotation marks). A damaged stream
    // throws DecompressionError; the data held before stays as it was.
    bool open(const std::string& fileName);

    // The same for a compressed stream already in memory.
    bool openBytes(std::span<const std::uint8_t> stream);

    bool contains(std::string_view name) const;

    // The entry's data inside the unpacked buffer; false when there is no such entry.
    bool find(std::string_view name, std::span<const std::uint8_t>& data) const;

    // Every entry in order, for listing and extracting (damaged is set when the walk
    // stopped at a header or size that does not fit).
    ContainerListing entries() const { return listEntries(data_); }

    std::span<const std::uint8_t> data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
    ErrorHook onError_;
    ProgressHook onProgress_;
    BusyHook onBusy_;
};

// Packs the entries into a container stream (LZRW1/KH). Throws std::invalid_argument for
// entries buildContainerData refuses.
std::vector<std::uint8_t> packContainer(std::span<const ContainerEntry> entries);

// Packs the entries and writes the container file safely (temporary file, then rename).
// False when the file cannot be written.
bool writeContainerFile(const std::string& path, std::span<const ContainerEntry> entries);

}  // namespace rz
