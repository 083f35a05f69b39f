/*
 * Loads a packed resource container from a file or from memory into one unpacked buffer that name
 * lookups search, and packs entry lists into new container streams or files. Unpacking reports
 * busy through a scoped guard and resets progress to 0 when it is done.
 */
#include "container/resource_container.h"

#include "base/atomic_file.h"
#include "container/compressed_stream.h"

namespace rz {

namespace {

// Reports busy while alive, so the busy state ends even when unpacking throws.
class BusyScope {
public:
    // Holds only a reference to the hook, so the hook must outlive the guard; here it is the
    // container's own member.
    explicit BusyScope(const ResourceContainer::BusyHook& hook) : hook_(hook) {
        if (hook_) {
            hook_(true);
        }
    }
    ~BusyScope() {
        if (hook_) {
            hook_(false);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    const ResourceContainer::BusyHook& hook_;
};

}  // namespace

bool ResourceContainer::open(const std::string& fileName) {
    if (contains(fileName)) {
        return false;
    }
    std::string bytes;
    if (!readWholeFile(fileName, bytes, file_limit::kResourceContainer)) {
        if (onError_) {
            onError_("Failed to open file \"" + fileName + "\"");
        }
        return false;
    }
    return openBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool ResourceContainer::openBytes(std::span<const std::uint8_t> stream) {
    {
        BusyScope busy(onBusy_);
        // data_ is assigned only after unpackStream returns, so a throw keeps the old data while
        // the guard still ends the busy state.
        data_ = unpackStream(stream, onProgress_);
    }
    if (onProgress_) {
        // Progress is set back to 0 once unpacking has finished.
        onProgress_(0);
    }
    return true;
}

bool ResourceContainer::contains(std::string_view name) const {
    return findEntry(data_, name).found;
}

bool ResourceContainer::find(std::string_view name, std::span<const std::uint8_t>& data) const {
    const EntryLookup lookup = findEntry(data_, name);
    if (lookup.found) {
        // data is left untouched when the entry is missing.
        data = lookup.data;
    }
    return lookup.found;
}

std::vector<std::uint8_t> packContainer(std::span<const ContainerEntry> entries) {
    return packLzrw1khStream(buildContainerData(entries));
}

bool writeContainerFile(const std::string& path, std::span<const ContainerEntry> entries) {
    const std::vector<std::uint8_t> stream = packContainer(entries);
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size()));
}

}  // namespace rz
