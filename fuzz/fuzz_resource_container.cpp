// Opens arbitrary bytes as a resource container, then lists the entries and looks up the
// icon names the program asks for. Every entry handed out must lie inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "container/decompression_error.h"
#include "container/resource_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::ResourceContainer container;
    try {
        container.openBytes(std::span(data, size));
    } catch (const rz::DecompressionError&) {
        return 0;
    }
    const std::span<const std::uint8_t> all = container.data();
    for (const rz::ContainerEntryView& entry : container.entries().entries) {
        if (entry.data.data() < all.data() || entry.data.data() + entry.data.size() > all.data() + all.size()) {
            std::abort();
        }
        std::span<const std::uint8_t> found;
        if (!container.find(entry.name, found)) {
            std::abort();
        }
    }
    for (const char* name : {"XP16e.icl", "XP16d.icl", "XP16h.icl", "XP24e.icl", "XP24d.icl", "XP24h.icl"}) {
        std::span<const std::uint8_t> found;
        container.find(name, found);
    }
    return 0;
}
