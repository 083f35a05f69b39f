/*
 * Tests the photo crop dialog TfrmUserImage. A picture lies on a canvas behind a 256-pixel crop
 * square whose top-left corner is at (18, 18). It can be zoomed with the tbZoom slider and dragged
 * on pnlImage. position() is the picture's top-left corner on the canvas, and accept() makes
 * result() the square's content. The cases set centring, zoom about the centre, dragging, the
 * camera button, and which files open as pictures.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/photo_dialog.h"
#include "host/scripted_dialog_host.h"
#include "lang/zv_lan.h"

namespace rz {
namespace {

// A picture whose every pixel tells its own position, so a crop shows where it came from.
QImage positionPicture(int w, int h) {
    // Red is x and green is y, each modulo 256, while blue records the 256-pixel block. A result
    // pixel therefore shows where in the source it came from.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 16));
    return image;
}

class UserImage : public ::testing::Test {
protected:
    TzvLan lan;
    ScriptedDialogHost host;
    QTemporaryDir dir;
};

TEST_F(UserImage, LargePictureIsCentredAndOkReturnsItsMiddleSquare) {
    TfrmUserImage dialog(lan, host, dir.path(), false);
    const QImage source = positionPicture(512, 512);
    dialog.takePicture(source);
    // Centring gives 18 + (256 - 512) / 2 = 18 - 128, so OK crops the source's middle square from
    // (128, 128).
    EXPECT_EQ(dialog.position(), QPoint(18 - 128, 18 - 128));
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result().size(), QSize(256, 256));
    EXPECT_EQ(dialog.result(), source.copy(128, 128, 256, 256).convertToFormat(dialog.result().format()));
    // Odd differences truncate towards zero: a 3-pixel picture sits at 18 + 126.
    dialog.takePicture(positionPicture(3, 3));
    // (256 - 3) / 2 is 126.5, which becomes 126.
    EXPECT_EQ(dialog.position(), QPoint(18 + 126, 18 + 126));
}

TEST_F(UserImage, StoredPhotoAtTheCropCornerComesBackUnchanged) {
    TfrmUserImage dialog(lan, host, dir.path(), false);
    const QImage stored = positionPicture(256, 256);
    // A stored 256-pixel photo set at the square's corner with scale 1 fills the square exactly,
    // so it comes back pixel for pixel.
    dialog.setPicture(stored, 18, 18, 1.0f);
    dialog.accept();
    EXPECT_EQ(dialog.result(), stored);
    // The crop frame lies one pixel around the square, outside the result.
    EXPECT_EQ(dialog.canvas().pixel(17, 17), qRgb(0, 0, 0));
    // 18 plus 256 gives 274, the first pixel past the square on the far side, where the frame line
    // is drawn.
    EXPECT_EQ(dialog.canvas().pixel(274, 274), qRgb(0, 0, 0));
}

TEST_F(UserImage, ZoomKeepsTheCentreAndDragMovesThePicture) {
    TfrmUserImage dialog(lan, host, dir.path(), false);
    dialog.takePicture(positionPicture(256, 256));
    // The slider maps to scale as 20 divided by its value: 40 gives 0.5, 20 gives 1 and 1 gives
    // 20. At half size the picture is 128 wide, centred at 18 + (256 - 128) / 2 = 18 + 64.
    dialog.findChild<QSlider*>("tbZoom")->setValue(40);
    EXPECT_FLOAT_EQ(dialog.scale(), 0.5f);
    EXPECT_EQ(dialog.position(), QPoint(18 + 64, 18 + 64));
    // Half size around the centre: the background shows at the crop corner, the picture's
    // middle stays in the middle.
    dialog.accept();
    EXPECT_EQ(dialog.result().pixel(0, 0), dialog.canvas().pixel(2, 2));
    EXPECT_NE(dialog.result().pixel(128, 128), dialog.canvas().pixel(2, 2));
    dialog.findChild<QSlider*>("tbZoom")->setValue(1);
    // At scale 20 the picture is 5120 wide, and centring gives 18 + (256 - 5120) / 2 = 18 + 128 -
    // 2560.
    EXPECT_FLOAT_EQ(dialog.scale(), 20.0f);
    EXPECT_EQ(dialog.position(), QPoint(18 + 128 - 2560, 18 + 128 - 2560));

    dialog.takePicture(positionPicture(256, 256));
    auto* panel = dialog.findChild<QWidget*>("pnlImage");
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(110, 93), QPointF(110, 93), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(110, 93));
    // The drag moves by (+10, -7) from the press point, so the centred position (18, 18) becomes
    // (28, 11).
    EXPECT_EQ(dialog.position(), QPoint(28, 11));
    dialog.accept();
    // The picture's pixel (0, 7) now lies on canvas pixel (28, 18), the square's (10, 0).
    EXPECT_EQ(qRed(dialog.result().pixel(10, 0)), 0);
    EXPECT_EQ(qGreen(dialog.result().pixel(10, 0)), 7);
}

TEST_F(UserImage, CameraButtonOnlyWithTheCameraSwitchedOn) {
    TfrmUserImage off(lan, host, dir.path(), false);
    off.show();
    // The camera button is hidden unless the constructor's last flag is true.
    EXPECT_FALSE(off.findChild<QPushButton*>("btnCamera")->isVisible());
    TfrmUserImage on(lan, host, dir.path(), true);
    on.show();
    EXPECT_TRUE(on.findChild<QPushButton*>("btnCamera")->isVisible());
    // A camera source that returns a null image leaves the picture empty.
    on.setCameraSource([] { return QImage(); });
    QTest::mouseClick(on.findChild<QPushButton*>("btnCamera"), Qt::LeftButton);
    EXPECT_TRUE(on.picture().isNull()) << "an empty snapshot is ignored";
}

TEST_F(UserImage, OpenFileDecodesByExtensionAndRefusesAnythingElse) {
    const QImage picture = positionPicture(300, 200);
    ASSERT_TRUE(picture.save(dir.filePath("p.png"), "PNG"));
    ASSERT_TRUE(picture.save(dir.filePath("p.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(dir.filePath("p.jpg"), "JPEG"));
    ASSERT_TRUE(picture.save(dir.filePath("png-inside.txt"), "PNG"));
    {
        QFile damaged(dir.filePath("damaged.png"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // A .png file whose 24 bytes the test expects not to load as a picture.
        damaged.write("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xff\xff\xff", 24);
    }
    for (const char* name : {"p.png", "p.bmp", "p.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TfrmUserImage::LoadPictureFile(dir.filePath(name)).size(), QSize(300, 200));
    }
    // The extension picks the decoder, so PNG data under .txt is refused, as are the damaged and
    // the missing file.
    EXPECT_TRUE(TfrmUserImage::LoadPictureFile(dir.filePath("png-inside.txt")).isNull());
    EXPECT_TRUE(TfrmUserImage::LoadPictureFile(dir.filePath("damaged.png")).isNull());
    EXPECT_TRUE(TfrmUserImage::LoadPictureFile(dir.filePath("missing.png")).isNull());

    TfrmUserImage dialog(lan, host, dir.path(), false);
    dialog.findChild<QSlider*>("tbZoom")->setValue(40);
    // Open asks the host for a file with caption text 49, the extension list and the dialog's
    // folder. The chosen 300 by 200 picture resets the slider to 20 and the scale to 1. It is
    // centred at (18 + (256 - 300) / 2, 18 + (256 - 200) / 2) = (18 - 22, 18 + 28).
    host.answerFile(1, (dir.filePath("p.png")).toStdString());
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnOpen"), Qt::LeftButton);
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].caption, "???") << "language text 49 (no language file loaded)";
    EXPECT_EQ(host.calls()[0].description, ".bmp|.jpg|.png|");
    EXPECT_EQ(host.calls()[0].message, dir.path().toStdString());
    EXPECT_EQ(dialog.picture().size(), QSize(300, 200));
    EXPECT_FLOAT_EQ(dialog.scale(), 1.0f);
    EXPECT_EQ(dialog.findChild<QSlider*>("tbZoom")->value(), 20);
    EXPECT_EQ(dialog.position(), QPoint(18 - 22, 18 + 28));
}

}  // namespace
}  // namespace rz
