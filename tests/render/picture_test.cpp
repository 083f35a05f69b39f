/*
 * These tests cover decoding pictures from files or bytes into straight RGBA through Qt, with the
 * fixture creating a temporary directory for each test. They check PNG, BMP and JPEG decoding, the
 * refusal of garbage, cut or over-wide pictures without touching the output, and Picture keeping
 * its old content when a load fails. They also check that Picture draws through a recording
 * backend with its offset and scale applied, and draws nothing while empty.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <filesystem>

#include "base/atomic_file.h"
#include "render/picture.h"
#include "render_fixtures.h"

namespace rz {
namespace {

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rz_render_pic_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // 3 x 2: red, half-transparent green, blue / white, black, transparent.
    static QImage sample() {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        image.setPixel(1, 0, qRgba(0, 255, 0, 128));
        image.setPixel(2, 0, qRgba(0, 0, 255, 255));
        image.setPixel(0, 1, qRgba(255, 255, 255, 255));
        image.setPixel(1, 1, qRgba(0, 0, 0, 255));
        image.setPixel(2, 1, qRgba(0, 0, 0, 0));
        return image;
    }
    // Encodes the image in memory through a QBuffer. A failed save is recorded by EXPECT_TRUE, but
    // whatever bytes were written are still returned.
    static std::string bytesOf(const QImage& image, const char* format) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return std::string(data.constData(), static_cast<std::size_t>(data.size()));
    }

    std::filesystem::path dir_;
};

TEST_F(PictureTest, PngDecodesToStraightRgba) {
    ASSERT_TRUE(sample().save(QString::fromStdString(path("a.png"))));
    RgbaImage image;
    ASSERT_TRUE(decodePicture(path("a.png"), image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // The half-transparent green comes back as 0,255,0,128. The colour channels are not
    // premultiplied by alpha, which would have given a green of about 128.
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255,
                                                        255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0}));
}

TEST_F(PictureTest, BmpBytesDecode) {
    // An odd width, so the BMP rows carry padding.
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(4, 2, qRgb(200, 100, 50));
    RgbaImage out;
    ASSERT_TRUE(decodePictureBytes(bytesOf(image, "BMP"), out));
    ASSERT_EQ(out.width, 5);
    ASSERT_EQ(out.height, 3);
    // 5 * 3 pixels * 4 bytes = 60.
    ASSERT_EQ(out.pixels.size(), 60u);
    // The first four bytes are the top-left pixel and the last four are the bottom-right pixel
    // (4,2). Rows therefore come out top-down, although BMP stores them bottom-up.
    EXPECT_EQ((std::vector<std::uint8_t>(out.pixels.begin(), out.pixels.begin() + 4)),
              (std::vector<std::uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>(out.pixels.end() - 4, out.pixels.end())),
              (std::vector<std::uint8_t>{200, 100, 50, 255}));
}

TEST_F(PictureTest, JpegFileDecodes) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(250, 250, 250));
    ASSERT_TRUE(image.save(QString::fromStdString(path("a.jpg")), "JPEG", 95));
    RgbaImage out;
    ASSERT_TRUE(decodePicture(path("a.jpg"), out));
    ASSERT_EQ(out.width, 8);
    ASSERT_EQ(out.pixels.size(), 8u * 8u * 4u);
    // JPEG is lossy, so 250 may come back a little off; alpha is always 255.
    EXPECT_NEAR(out.pixels[0], 250, 3);
    EXPECT_EQ(out.pixels[3], 255);
}

TEST_F(PictureTest, GarbageAndCutPicturesAreRefusedAndLeaveTheOutputAlone) {
    // This sentinel must survive every refusal unchanged.
    RgbaImage out = test::solidImage(1, 1, 7);
    const std::string png = bytesOf(sample(), "PNG");
    // The inputs are empty bytes, text, zeros, the 8-byte PNG signature alone, and half a PNG.
    for (const std::string& bad : {std::string(), std::string("garbage, not a picture"), std::string(1000, '\0'),
                                   png.substr(0, 8), png.substr(0, png.size() / 2)}) {
        EXPECT_FALSE(decodePictureBytes(bad, out)) << bad.size();
        EXPECT_EQ(out.width, 1);
    }
    EXPECT_FALSE(decodePicture(path("missing.png"), out));
    EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{7, 7, 7, 7}));
}

TEST_F(PictureTest, OversizedPictureIsRefused) {
    // A width of 16385 is refused, while 16384 loads, so the width limit is exactly 16384.
    QImage wide(16385, 1, QImage::Format_RGB32);
    wide.fill(Qt::black);
    RgbaImage out;
    EXPECT_FALSE(decodePictureBytes(bytesOf(wide, "PNG"), out));
    QImage limit(16384, 1, QImage::Format_RGB32);
    limit.fill(Qt::black);
    EXPECT_TRUE(decodePictureBytes(bytesOf(limit, "PNG"), out));
}

TEST_F(PictureTest, LoadFromFileKeepsOldContentOnFailure) {
    ASSERT_TRUE(sample().save(QString::fromStdString(path("a.png"))));
    ASSERT_TRUE(writeFileAtomically(path("bad.png"), "not a png"));
    Picture picture;
    EXPECT_TRUE(picture.Empty());
    ASSERT_TRUE(picture.LoadFromFile(path("a.png")));
    // Failed loads keep the 3x2 picture loaded earlier.
    EXPECT_FALSE(picture.LoadFromFile(path("missing.png")));
    EXPECT_FALSE(picture.LoadFromFile(path("bad.png")));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    picture.Clear();
    EXPECT_TRUE(picture.Empty());
}

TEST_F(PictureTest, DrawsAtOffsetWithScaleAndEmptyDrawsNothing) {
    test::RecordedSurface s;
    Picture picture(&s.surface);
    // With no image loaded, drawing records nothing.
    picture.Draw(1, 1);
    EXPECT_TRUE(s.recorder.calls().empty());

    picture.LoadFromBitmap(test::solidImage(4, 4, 1));
    picture.OffsetX = 10;
    picture.OffsetY = -5;
    picture.Scale = 0.5f;
    // The recorded position is the draw point plus the offset: 100 + 10 = 110 and 200 - 5 = 195.
    // The scale is passed through unchanged.
    picture.Draw(100, 200);
    picture.DrawRotated(50, 60, 2, 2, 1.5f, 1.5f, 30);
    const auto& calls = s.recorder.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, RecordingBackend::Kind::Picture);
    EXPECT_EQ(calls[0].owner, &picture);
    EXPECT_FLOAT_EQ(calls[0].picture.x, 110);
    EXPECT_FLOAT_EQ(calls[0].picture.y, 195);
    EXPECT_FLOAT_EQ(calls[0].picture.scale, 0.5f);
    EXPECT_FALSE(calls[0].picture.rotated);
    EXPECT_TRUE(calls[1].picture.rotated);
    EXPECT_FLOAT_EQ(calls[1].picture.angle, 30);
    EXPECT_FLOAT_EQ(calls[1].picture.pivotX, 2);
}

}  // namespace
}  // namespace rz
