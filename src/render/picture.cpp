/*
 * Decodes picture files or in-memory bytes with Qt's image reader into tightly packed RGBA, with
 * both sides limited to 16384. Picture keeps one such image and tells the surface's back end
 * whenever it changes, so the texture can be rebuilt. Draw and DrawRotated pass the image and its
 * placement to that back end. Both do nothing when the picture is empty or no back end is
 * attached.
 */
#include "render/picture.h"

#include <cstring>
#include <limits>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "render/render_surface.h"
#include "render/sprite_sheet.h"

namespace rz {

namespace {

// Larger pictures are refused before decoding: nothing the program shows needs them, and a
// hostile file must not make us allocate gigabytes.
constexpr int kMaxPictureSide = 16384;

// The header size check runs before decoding, to avoid large allocations. The check after decoding
// covers readers whose header gave no valid size.
bool decodeFrom(QImageReader& reader, RgbaImage& out) {
    const QSize size = reader.size();  // from the header, without decoding
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) return false;
    QImage image;
    if (!reader.read(&image) || image.isNull()) return false;
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) return false;
    image = image.convertToFormat(QImage::Format_RGBA8888);  // straight alpha, bytes R, G, B, A
    if (image.isNull()) return false;

    RgbaImage result;
    result.width = image.width();
    result.height = image.height();
    const auto rowBytes = static_cast<std::size_t>(result.width) * 4;
    result.pixels.resize(rowBytes * static_cast<std::size_t>(result.height));
    // Copied row by row so the result has no padding whatever the QImage's line stride is.
    for (int y = 0; y < result.height; ++y)
        std::memcpy(result.pixels.data() + rowBytes * static_cast<std::size_t>(y), image.constScanLine(y), rowBytes);
    out = std::move(result);
    return true;
}

}  // namespace

bool decodePicture(const std::string& fileName, RgbaImage& out) {
    QImageReader reader(QString::fromStdString(fileName));
    return decodeFrom(reader, out);
}

// Empty input and anything longer than an int can index are refused. fromRawData does not copy,
// which holds because `bytes` outlives the buffer and reader within this call.
bool decodePictureBytes(const std::string& bytes, RgbaImage& out) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer);
    return decodeFrom(reader, out);
}

// On a decode failure the current image is kept and the back end is not notified.
bool Picture::LoadFromFile(const std::string& fileName) {
    RgbaImage image;
    if (!decodePicture(fileName, image)) return false;
    image_ = std::move(image);
    if (surface_ && surface_->backend()) surface_->backend()->textureChanged(this);
    return true;
}

void Picture::LoadFromBitmap(const RgbaImage& bitmap) {
    image_ = transparentCopy(bitmap);
    if (surface_ && surface_->backend()) surface_->backend()->textureChanged(this);
}

void Picture::Clear() {
    image_ = RgbaImage{};
    if (surface_ && surface_->backend()) surface_->backend()->textureChanged(this);
}

// Only this plain draw adds OffsetX and OffsetY; DrawRotated places the picture at x, y without
// them.
void Picture::Draw(float x, float y) {
    if (Empty() || !surface_ || !surface_->backend()) return;
    PictureDraw draw;
    draw.x = x + OffsetX;
    draw.y = y + OffsetY;
    draw.scale = Scale;
    surface_->backend()->picture(*this, draw);
}

void Picture::DrawRotated(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY, float angle) {
    if (Empty() || !surface_ || !surface_->backend()) return;
    PictureDraw draw;
    draw.x = x;
    draw.y = y;
    draw.scale = Scale;
    draw.rotated = true;
    draw.pivotX = pivotX;
    draw.pivotY = pivotY;
    draw.scaleX = scaleX;
    draw.scaleY = scaleY;
    draw.angle = angle;
    surface_->backend()->picture(*this, draw);
}

}  // namespace rz
