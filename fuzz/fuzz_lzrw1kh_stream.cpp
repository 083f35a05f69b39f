// Unpacks arbitrary bytes as an LZRW1/KH stream: the signature is put in front so the
// fuzzer spends its time on the size field, block lengths and packed items. A stream
// that unpacks must give exactly the size it announces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "container/compressed_stream.h"
#include "container/decompression_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> stream = {0x57, 0x52, 0x5A, 0x4C};
    stream.insert(stream.end(), data, data + size);
    try {
        const std::vector<std::uint8_t> out = rz::unpackStream(stream);
        const std::uint32_t declared = std::uint32_t{stream[4]} | (std::uint32_t{stream[5]} << 8) |
                                       (std::uint32_t{stream[6]} << 16) | (std::uint32_t{stream[7]} << 24);
        if (out.size() != declared) {
            std::abort();
        }
    } catch (const rz::DecompressionError&) {
    }
    return 0;
}
