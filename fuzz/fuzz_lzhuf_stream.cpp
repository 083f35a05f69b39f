// Decodes arbitrary bytes as an LZHUF stream (signature put in front). The size field is
// capped so that a lying size cannot make one input run for long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "container/compressed_stream.h"
#include "container/decompression_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> stream = {0x21, 0x48, 0x5A, 0x4C};
    stream.insert(stream.end(), data, data + size);
    if (stream.size() >= 8) {
        stream[7] = 0;
        stream[6] &= 0x0F;  // at most 1 MiB
    }
    try {
        const std::vector<std::uint8_t> out = rz::unpackStream(stream);
        const std::uint32_t declared =
            std::uint32_t{stream[4]} | (std::uint32_t{stream[5]} << 8) | (std::uint32_t{stream[6]} << 16);
        if (out.size() != declared) {
            std::abort();
        }
    } catch (const rz::DecompressionError&) {
    }
    return 0;
}
