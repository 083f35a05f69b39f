/*
 * Turns a GraphicsPackage into one packed byte string and back again. Writer appends fields
 * little-endian to a growing string, and packGraphicsPackage adds the CRC-32 of everything written
 * before it packs the whole string. To read one back, unpackGraphicsPackage unpacks the stream.
 * readPackage then checks the magic, the version and the checksum before readContents walks the
 * fields with a bounds-checked Reader. Both sides must keep the same field order, with each
 * image's size ahead of its patterns or glyphs and its pixels after them.
 */
#include "render/package_format.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>

#include "container/compressed_stream.h"
#include "container/decompression_error.h"

namespace rz {

namespace {

// Builds the byte-wise lookup table for the reflected CRC-32 at compile time: each entry is its
// index shifted right through eight bit steps.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

constexpr char kMagic[4] = {'R', 'Z', 'G', 'P'};
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kChecksumSize = 4;
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint32_t kMaxPatterns = 65536;

// Appends only; limits are checked before bytes are written, and a violation throws
// std::invalid_argument, which leaves the package unwritten.
class Writer {
public:
    void bytes(const void* data, std::size_t size) { out_.append(static_cast<const char*>(data), size); }
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void name(const std::string& n) {
        if (n.size() > 255) throw std::invalid_argument("graphics package: name longer than 255 bytes");
        u8(static_cast<std::uint8_t>(n.size()));
        bytes(n.data(), n.size());
    }
    // Writes only the width and height; the caller writes the pixels after the patterns or glyphs
    // so the layout matches the reader. A negative side counts as 0, so it needs an empty pixel
    // vector to pass.
    void image(const RgbaImage& img) {
        const auto w = static_cast<std::uint32_t>(img.width < 0 ? 0 : img.width);
        const auto h = static_cast<std::uint32_t>(img.height < 0 ? 0 : img.height);
        if (w > kMaxSide || h > kMaxSide) throw std::invalid_argument("graphics package: image too large");
        if (img.pixels.size() != std::size_t{w} * h * 4)
            throw std::invalid_argument("graphics package: pixel count does not match the image size");
        u32(w);
        u32(h);
    }
    void rect(const RectI& r) {
        i32(r.x);
        i32(r.y);
        i32(r.w);
        i32(r.h);
    }
    // packGraphicsPackage takes this reference to checksum and pack the bytes in place, without a
    // copy.
    std::string& out() { return out_; }

private:
    std::string out_;
};

// Reads from the unpacked bytes; every read checks what is left and fails instead of
// reading past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t left() const { return data_.size() - pos_; }
    // A failed read leaves the position where it was, so the caller can only give up, never
    // resync.
    bool take(void* out, std::size_t size) {
        if (size > left()) return false;
        if (size) std::memcpy(out, data_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    bool u8(std::uint8_t& v) { return take(&v, 1); }
    bool u32(std::uint32_t& v) {
        std::uint8_t b[4];
        if (!take(b, 4)) return false;
        v = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
        return true;
    }
    bool i32(std::int32_t& v) {
        std::uint32_t u;
        if (!u32(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool f32(float& v) {
        std::uint32_t u;
        if (!u32(u)) return false;
        std::memcpy(&v, &u, sizeof v);
        return true;
    }
    // The length byte is checked against what is left, so a name never reaches past the end.
    bool name(std::string& n) {
        std::uint8_t len;
        if (!u8(len) || len > left()) return false;
        n.assign(reinterpret_cast<const char*>(data_.data() + pos_), len);
        pos_ += len;
        return true;
    }
    bool rect(RectI& r) { return i32(r.x) && i32(r.y) && i32(r.w) && i32(r.h); }
    // Width and height, checked against the limits; the pixels only when the input holds them.
    bool imageSize(RgbaImage& img) {
        std::uint32_t w, h;
        if (!u32(w) || !u32(h) || w > kMaxSide || h > kMaxSide) return false;
        img.width = static_cast<int>(w);
        img.height = static_cast<int>(h);
        return true;
    }
    // The size cannot overflow: both sides are at most 8192, so it is at most 268435456 bytes.
    bool pixels(RgbaImage& img) {
        const std::size_t size = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
        if (size > left()) return false;
        img.pixels.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                          data_.begin() + static_cast<std::ptrdiff_t>(pos_ + size));
        pos_ += size;
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// The sheets and fonts after the magic and the version, up to the checksum.
bool readContents(Reader& in, GraphicsPackage& out) {
    std::uint32_t sheetCount = 0;
    if (!in.u32(sheetCount)) return false;
    for (std::uint32_t s = 0; s < sheetCount; ++s) {
        PackageSheet sheet;
        std::uint32_t patternCount = 0;
        if (!in.name(sheet.name) || !in.imageSize(sheet.image) || !in.u32(patternCount)) return false;
        // Each pattern takes 16 bytes, so the count is tested against the remaining input before
        // resize; a bogus count of 65536 with 20 bytes left fails instead of allocating.
        if (patternCount > kMaxPatterns || std::size_t{patternCount} * 16 > in.left()) return false;
        sheet.patterns.resize(patternCount);
        for (auto& r : sheet.patterns)
            if (!in.rect(r)) return false;
        // Pixels follow the patterns. For example, a sheet named "a" of 2 x 3 with one pattern
        // takes 1+1+4+4+4+16+24 = 54 bytes.
        if (!in.pixels(sheet.image)) return false;
        out.sheets.push_back(std::move(sheet));
    }

    std::uint32_t fontCount = 0;
    if (!in.u32(fontCount)) return false;
    for (std::uint32_t f = 0; f < fontCount; ++f) {
        PackageFont font;
        if (!in.name(font.name) || !in.imageSize(font.image)) return false;
        // Every font stores exactly 256 entries of 20 bytes, with no count in the file.
        for (auto& g : font.glyphs)
            if (!in.rect(g.cell) || !in.f32(g.kerning)) return false;
        if (!in.pixels(font.image)) return false;
        out.fonts.push_back(std::move(font));
    }
    // Trailing bytes after the last font make the layout invalid.
    return in.left() == 0;
}

// The reason the unpacked bytes are no intact package, or nullptr when they are one.
const char* readPackage(std::span<const std::uint8_t> data, GraphicsPackage& out) {
    // The version is read before the length is checked; the read fails on its own when fewer than
    // 8 bytes exist.
    if (data.size() < sizeof kMagic || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
        return package_error::kNotAPackage;
    Reader header(data.subspan(sizeof kMagic));
    std::uint32_t version = 0;
    if (!header.u32(version) || version != kVersion) return package_error::kUnknownVersion;
    // The check needs at least magic, version and checksum, which is 12 bytes.
    if (data.size() < sizeof kMagic + 4 + kChecksumSize) return package_error::kLayout;
    const auto contents = data.first(data.size() - kChecksumSize);
    std::uint32_t stored = 0;
    Reader trailer(data.last(kChecksumSize));
    // This read cannot fail, because the trailer span is exactly 4 bytes.
    trailer.u32(stored);
    // The checksum covers the magic and the version too, so it is verified before any count from
    // the contents is trusted.
    if (graphicsPackageChecksum(contents) != stored) return package_error::kChecksum;
    Reader in(contents.subspan(sizeof kMagic + 4));
    return readContents(in, out) ? nullptr : package_error::kLayout;
}

}  // namespace

std::string packGraphicsPackage(const GraphicsPackage& package) {
    Writer w;
    w.bytes(kMagic, 4);
    w.u32(kVersion);
    w.u32(static_cast<std::uint32_t>(package.sheets.size()));
    for (const auto& sheet : package.sheets) {
        if (sheet.patterns.size() > kMaxPatterns) throw std::invalid_argument("graphics package: too many patterns");
        w.name(sheet.name);
        w.image(sheet.image);
        w.u32(static_cast<std::uint32_t>(sheet.patterns.size()));
        for (const auto& r : sheet.patterns) w.rect(r);
        w.bytes(sheet.image.pixels.data(), sheet.image.pixels.size());
    }
    w.u32(static_cast<std::uint32_t>(package.fonts.size()));
    for (const auto& font : package.fonts) {
        w.name(font.name);
        w.image(font.image);
        for (const auto& g : font.glyphs) {
            w.rect(g.cell);
            w.f32(g.kerning);
        }
        w.bytes(font.image.pixels.data(), font.image.pixels.size());
    }
    std::string& raw = w.out();
    // The checksum is computed over the bytes so far and only then appended to them.
    w.u32(graphicsPackageChecksum(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size())));
    const auto packed = packLzrw1khStream(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
    return std::string(packed.begin(), packed.end());
}

bool unpackGraphicsPackage(const std::string& packed, GraphicsPackage& out, std::string* error) {
    std::vector<std::uint8_t> data;
    try {
        data = unpackStream(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
    } catch (const DecompressionError& e) {
        if (error) *error = std::string(package_error::kDamaged) + e.what();
        return false;
    }
    // Parsing goes into a local package so `out` stays untouched on every failure.
    GraphicsPackage result;
    if (const char* reason = readPackage(data, result)) {
        if (error) *error = std::string(package_error::kDamaged) + reason;
        return false;
    }
    out = std::move(result);
    return true;
}

std::uint32_t graphicsPackageChecksum(std::span<const std::uint8_t> bytes) {
    // Starts with all bits set and inverts the result; feeding it the bytes plus their own stored
    // CRC is not how readPackage checks it, which compares against the trailer instead.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace rz
