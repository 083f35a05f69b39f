// Feeds arbitrary bytes to the graphics package reader, twice: as a packed file, and as the
// contents of a package after its magic and version, sealed with a correct checksum, so the
// layout reader is reached too. Besides not crashing, a refused package must say why and
// leave the output alone, and a read one must pack and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "container/compressed_stream.h"
#include "render/package_format.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool same(const rz::GraphicsPackage& a, const rz::GraphicsPackage& b) {
    if (a.sheets.size() != b.sheets.size() || a.fonts.size() != b.fonts.size()) return false;
    for (std::size_t i = 0; i < a.sheets.size(); ++i) {
        const auto &x = a.sheets[i], &y = b.sheets[i];
        if (x.name != y.name || x.image.width != y.image.width || x.image.height != y.image.height ||
            x.image.pixels != y.image.pixels || !(x.patterns == y.patterns))
            return false;
    }
    for (std::size_t i = 0; i < a.fonts.size(); ++i) {
        const auto &x = a.fonts[i], &y = b.fonts[i];
        if (x.name != y.name || x.image.width != y.image.width || x.image.height != y.image.height ||
            x.image.pixels != y.image.pixels)
            return false;
        for (std::size_t g = 0; g < 256; ++g)
            if (!(x.glyphs[g].cell == y.glyphs[g].cell) ||
                std::memcmp(&x.glyphs[g].kerning, &y.glyphs[g].kerning, sizeof(float)) != 0)
                return false;
    }
    return true;
}

void readOne(const std::string& packed) {
    rz::GraphicsPackage out;
    out.sheets.resize(1);
    out.sheets[0].name = "kept";
    std::string error;
    if (!rz::unpackGraphicsPackage(packed, out, &error)) {
        check(!error.empty() && error.rfind(rz::package_error::kDamaged, 0) == 0);
        check(out.sheets.size() == 1 && out.sheets[0].name == "kept");
        return;
    }
    rz::GraphicsPackage back;
    check(rz::unpackGraphicsPackage(rz::packGraphicsPackage(out), back));
    check(same(out, back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readOne(std::string(reinterpret_cast<const char*>(data), size));

    std::vector<std::uint8_t> contents = {'R', 'Z', 'G', 'P', 2, 0, 0, 0};
    contents.insert(contents.end(), data, data + size);
    const std::uint32_t sum = rz::graphicsPackageChecksum(contents);
    for (int i = 0; i < 4; ++i) contents.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    const auto packed = rz::packLzrw1khStream(contents);
    readOne(std::string(packed.begin(), packed.end()));
    return 0;
}
