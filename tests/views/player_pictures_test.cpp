/*
 * Tests how contact pictures are stored and read back. A contact is saved through ContactStore
 * with a thumbnail stream and a bitmap stream made from one QImage. It is then read raw, as
 * QImages through ReadLargePicture and ReadThumbnail, and as RGBA pixels through LoadLargePicture.
 * Each test opens a dart database and a user database in a new temporary folder, which TearDown
 * closes and deletes. The tests cover the stored 24-bit bitmap format, replacing or keeping
 * pictures on later saves, players without a picture, and stored blobs that are not valid bitmaps.
 * Those must read back as an empty picture while the read itself still reports success.
 */
#include "views/player_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <QBuffer>

#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"

namespace rz {
namespace {

// A single white pixel at 0,0 marks the top-left corner, so a reader that returns the rows upside
// down fails the corner check.
QImage photo(int side, QRgb colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return image;
}

// Reads a little-endian 16-bit field, low byte first; the bytes go through unsigned char so values
// above 127 are not sign-extended.
std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

class PlayerPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place with a unique name, so parallel runs never share a
        // folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "rizazive-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(dbs.openDartDatabase((folder / "dart.ABS").string(), 45000)) << dbs.lastError();
        ASSERT_TRUE(dbs.openUserDatabase((folder / "contacts.abs").string())) << dbs.lastError();
    }
    void TearDown() override {
        // The databases are closed before the folder is removed, so no open file is left inside
        // it.
        dbs.close();
        std::error_code ignored;
        // Removal errors are ignored so that a failed cleanup does not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }

    // The thumbnail and the large bitmap are made from the same image; save assigns the new
    // contact's idIndex, which is then returned.
    int saveWithPhoto(const QImage& large) {
        ContactRecord c;
        c.strNachname = "Photo";
        EXPECT_TRUE(contacts.save(c, ContactPictures{ThumbnailStream(large), BitmapStream(large)}, 0, statistics));
        return c.idIndex;
    }

    // Writes raw bytes as both pictures, without encoding them, so a test can place any blob where
    // a bitmap is expected.
    void storeBlob(int id, const std::string& bytes) {
        ASSERT_TRUE(contacts.writePictures(id, ContactPictures{bytes, bytes}));
    }

    std::filesystem::path folder;
    Databases dbs;
    StatisticsStore statistics{dbs};
    ContactStore contacts{dbs};
};

TEST_F(PlayerPicturesTest, ASavedPhotoReadsBackLargeAndAsA40PixelThumbnail) {
    const int id = saveWithPhoto(photo(256, qRgb(200, 10, 20)));
    std::string stored;
    ASSERT_TRUE(contacts.readLarge(id, stored));
    // More than 54 bytes means at least the 14-byte BMP file header and the 40-byte info header
    // are present.
    ASSERT_GT(stored.size(), 54u);
    EXPECT_EQ(stored.substr(0, 2), "BM");
    EXPECT_EQ(le16(stored, 28), 24);  // 24 bits per pixel

    QImage large, thumb;
    ASSERT_TRUE(ReadLargePicture(contacts, id, large));
    ASSERT_EQ(large.size(), QSize(256, 256));
    EXPECT_EQ(large.pixel(10, 10), qRgb(200, 10, 20));
    // The white marker comes back at 0,0, so the stored bitmap's bottom-up rows are read in the
    // right order.
    EXPECT_EQ(large.pixel(0, 0), qRgb(255, 255, 255));
    ASSERT_TRUE(ReadThumbnail(contacts, id, thumb));
    EXPECT_EQ(thumb.size(), QSize(kThumbnailSide, kThumbnailSide));
    // 20,20 lies in the middle of the thumbnail, away from where the white corner pixel was scaled
    // down.
    EXPECT_EQ(thumb.pixel(20, 20), qRgb(200, 10, 20));

    RgbaImage rgba;
    ASSERT_TRUE(LoadLargePicture(contacts, id, rgba));
    ASSERT_EQ(rgba.width, 256);
    ASSERT_EQ(rgba.height, 256);
    // Offset of pixel 10,10 in a 256-wide RGBA buffer: (10 × 256 + 10) × 4 = 10280.
    const std::size_t at = (10u * 256u + 10u) * 4u;
    EXPECT_EQ(rgba.pixels[at], 200);
    EXPECT_EQ(rgba.pixels[at + 1], 10);
    EXPECT_EQ(rgba.pixels[at + 2], 20);
    // The source has no alpha channel, so every loaded pixel is fully opaque.
    EXPECT_EQ(rgba.pixels[at + 3], 255);

    // A new photo replaces both; saving without pictures keeps them.
    ContactRecord c;
    c.idIndex = id;
    c.strNachname = "Photo";
    ASSERT_TRUE(contacts.save(c, ContactPictures{ThumbnailStream(photo(256, qRgb(0, 0, 255))),
                                                 BitmapStream(photo(256, qRgb(0, 0, 255)))},
                              0, statistics));
    // Streams made from a null QImage count as no picture, so this save leaves the blue pictures
    // in place.
    ASSERT_TRUE(contacts.save(c, ContactPictures{ThumbnailStream(QImage()), BitmapStream(QImage())}, 0, statistics));
    ASSERT_TRUE(ReadLargePicture(contacts, id, large));
    EXPECT_EQ(large.pixel(10, 10), qRgb(0, 0, 255));
    ASSERT_TRUE(ReadThumbnail(contacts, id, thumb));
    EXPECT_EQ(thumb.pixel(20, 20), qRgb(0, 0, 255));
}

TEST_F(PlayerPicturesTest, AMissingPlayerOrPictureClearsThePreviousPicture) {
    const int withPhoto = saveWithPhoto(photo(64, qRgb(1, 2, 3)));
    ContactRecord bare;
    bare.strNachname = "Bare";
    ASSERT_TRUE(contacts.save(bare, {}, 0, statistics));

    // Covers a contact without pictures, an id that no contact has, zero and a negative id.
    for (int id : {bare.idIndex, withPhoto + 100, 0, -1}) {
        QImage picture;
        // The same QImage first gets a real picture, so the check below shows that a miss clears
        // it rather than leaving it unchanged.
        ASSERT_TRUE(ReadLargePicture(contacts, withPhoto, picture));
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(ReadLargePicture(contacts, id, picture));
        // The read still reports success; only the image is empty.
        EXPECT_TRUE(picture.isNull()) << id;
        // Starts as a 1x1 image so the test can see that a failed load empties it.
        RgbaImage rgba{1, 1, {0, 0, 0, 0}};
        EXPECT_FALSE(LoadLargePicture(contacts, id, rgba));
        EXPECT_TRUE(rgba.empty()) << id;
    }
}

TEST_F(PlayerPicturesTest, BlobsThatAreNoValidBitmapGiveNoPicture) {
    const int id = saveWithPhoto(photo(32, qRgb(9, 9, 9)));
    std::string valid;
    ASSERT_TRUE(contacts.readLarge(id, valid));

    // Width and height sit at offsets 18 and 22 of a BMP header; setting both to 2^30 claims far
    // more pixels than the blob holds.
    std::string hugeHeader = valid;
    const std::int32_t huge = 1 << 30;
    std::memcpy(&hugeHeader[18], &huge, 4);  // width
    std::memcpy(&hugeHeader[22], &huge, 4);  // height
    std::string negativeOffset = valid;
    const std::int32_t offset = -1000;
    // Offset 10 holds where the pixel data starts; a negative value points before the blob.
    std::memcpy(&negativeOffset[10], &offset, 4);

    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(png.save(&buffer, "PNG"));

    // Covers plain text, the signature alone, a blob cut inside the header, one cut after the
    // header, the two altered headers, a valid PNG and 5000 zero bytes.
    const std::vector<std::string> blobs = {
        "not a picture", "BM", valid.substr(0, 30), valid.substr(0, 60), hugeHeader, negativeOffset,
        std::string(pngBytes.constData(), static_cast<std::size_t>(pngBytes.size())), std::string(5000, '\0')};
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        storeBlob(id, blobs[i]);
        RgbaImage rgba;
        QImage picture;
        // Each bad blob still reads with success and gives a null image, while LoadLargePicture
        // reports failure.
        ASSERT_TRUE(ReadLargePicture(contacts, id, picture)) << i;
        EXPECT_TRUE(picture.isNull()) << i;
        EXPECT_FALSE(LoadLargePicture(contacts, id, rgba)) << i;
    }
}

}  // namespace
}  // namespace rz
