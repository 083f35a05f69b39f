/*
 * Converts contact pictures between QImage and the Windows bitmap streams the contact store keeps.
 * Writing goes through BitmapStream, and ThumbnailStream scales to 40 x 40 before it. Reading goes
 * from ReadThumbnail or ReadLargePicture through readBlob to DecodeBitmapStream. That runs
 * plausibleBitmap on the raw header before Qt's reader sees the bytes, and checks the size Qt
 * reports again before decoding. LoadLargePicture then repacks the decoded large picture into
 * tightly packed RGBA bytes for the renderer.
 */
#include "views/player_pictures.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "db/contact_store.h"

namespace rz {

namespace {

// Stored pictures are small; a header claiming more is damaged or hostile and is refused
// before any pixel memory is allocated.
constexpr int kMaxStoredSide = 4096;

// Little-endian unsigned 32-bit value at byte `at`; the caller must have checked that four bytes
// exist there. Each char passes through unsigned char first, so bytes from 0x80 up do not
// sign-extend into the upper bits.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

// Little-endian 16-bit value at byte `at`, with the same precondition and unsigned handling as
// le32.
std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// Checks the two headers of a bitmap stream and, for uncompressed pixels, that the stream
// holds every row, so a cut or damaged blob is refused instead of shown half drawn.
bool plausibleBitmap(const std::string& bytes) {
    // The file header is 14 bytes; the 12 extra bytes of the first check cover the smallest info
    // header, so every field read before the size check below lies inside the stream.
    constexpr std::size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint32_t pixelOffset = le32(bytes, 10);
    const std::uint32_t infoSize = le32(bytes, 14);
    // Only the 12-byte core header or info headers of 40 to 124 bytes are accepted; the next check
    // puts the pixel data after the headers and inside the stream, which also covers the fields
    // read at offsets up to 33.
    if (infoSize != 12 && (infoSize < 40 || infoSize > 124)) return false;
    if (bytes.size() < kFileHeader + infoSize || pixelOffset < kFileHeader + infoSize || pixelOffset > bytes.size())
        return false;
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    // The core header stores unsigned 16-bit sizes, the longer headers signed 32-bit ones, where a
    // negative height marks top-down rows; the sign is therefore dropped before the range check.
    if (infoSize == 12) {
        width = le16(bytes, 18);
        height = le16(bytes, 20);
        bits = le16(bytes, 24);
    } else {
        width = static_cast<std::int32_t>(le32(bytes, 18));
        height = static_cast<std::int32_t>(le32(bytes, 22));
        bits = le16(bytes, 28);
        compression = le32(bytes, 30);
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxStoredSide || height > kMaxStoredSide) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
    if (compression == kRle8 || compression == kRle4) return true;  // the decoder checks run lengths
    if (compression != kRgb && compression != kBitFields) return false;
    // Rows are padded to a multiple of four bytes: width 40 at 24 bits gives (960 + 31) / 32 * 4 =
    // 120 bytes, so 40 rows need 4800 bytes after the pixel offset. Width and height are at most
    // 4096 here, so the 64-bit products stay small.
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    return static_cast<std::int64_t>(bytes.size() - pixelOffset) >= rowBytes * height;
}

// Player numbers below 1 give true with a null picture and no store access; a failed store read
// gives false, while an unreadable blob still gives true with a null picture from
// DecodeBitmapStream.
bool readBlob(ContactStore& contacts, int playerId, bool large, QImage& out) {
    out = QImage();
    if (playerId < 1) return true;
    std::string bytes;
    if (!(large ? contacts.readLarge(playerId, bytes) : contacts.readThumbnail(playerId, bytes))) return false;
    out = DecodeBitmapStream(bytes);
    return true;
}

}  // namespace

// Serializes into an in-memory QBuffer; a buffer that cannot open or a failed save gives nothing,
// the same as a null picture.
std::optional<std::string> BitmapStream(const QImage& picture) {
    if (picture.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    // Without alpha Qt writes the classic 24-bit bitmap that every reader understands.
    if (!picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Scales to exactly 40 x 40 with smooth filtering, stretching pictures that are not square.
std::optional<std::string> ThumbnailStream(const QImage& picture) {
    if (picture.isNull()) return std::nullopt;
    return BitmapStream(picture.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage DecodeBitmapStream(const std::string& bytes) {
    // Streams longer than an int can hold are refused before the header checks. fromRawData wraps
    // the bytes without copying, so `bytes` must outlive the reader, which holds within this call.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) || !plausibleBitmap(bytes)) return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, "BMP");
    // The format stays fixed to BMP instead of being detected from the content, so a blob in
    // another format fails rather than reaching another decoder.
    reader.setDecideFormatFromContent(false);
    // size() reads only the header, so Qt's view of the sides is checked against the limit again
    // before read() allocates pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxStoredSide || size.height() > kMaxStoredSide) return {};
    QImage image;
    if (!reader.read(&image) || image.isNull()) return {};
    return image;
}

bool ReadThumbnail(ContactStore& contacts, int playerId, QImage& out) { return readBlob(contacts, playerId, false, out); }

bool ReadLargePicture(ContactStore& contacts, int playerId, QImage& out) {
    return readBlob(contacts, playerId, true, out);
}

bool LoadLargePicture(ContactStore& contacts, int playerId, RgbaImage& out) {
    out = RgbaImage{};
    QImage picture;
    if (!ReadLargePicture(contacts, playerId, picture) || picture.isNull()) return false;
    picture = picture.convertToFormat(QImage::Format_RGBA8888);  // bytes R, G, B, A
    if (picture.isNull()) return false;
    RgbaImage image;
    image.width = picture.width();
    image.height = picture.height();
    // Rows are copied one by one through constScanLine, so the output is packed at exactly width *
    // 4 bytes per row whatever stride the QImage uses.
    const auto rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y), picture.constScanLine(y), rowBytes);
    out = std::move(image);
    return true;
}

}  // namespace rz
