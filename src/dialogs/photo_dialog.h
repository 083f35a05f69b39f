#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

class QLabel;
class QSlider;
class QPushButton;

namespace rz {

class DialogHost;
class TzvLan;

// The photo dialog (caption "Bild importieren"): a 291 x 291 canvas shows the source picture
// at its position and scale behind a crop frame around the 256 x 256 square at (18, 18). The
// operator drags the picture, zooms it around its centre with the slider (1 to 200, 20 = 1:1,
// scale = 20 / position) and loads a .bmp, .jpg or .png file; OK cuts the square out of the
// canvas, background included.
//
// Object names: "pnlImage", "tbZoom", "btnOpen", "btnCamera" (hidden while the camera is
// off), "lCameraReason" (why the camera cannot be used, hidden otherwise), "btnOK", "btnCancel".
class TfrmUserImage : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCanvasSide = 291;
    static constexpr int kCropLeft = 18;
    static constexpr int kCropSide = 256;
    static constexpr int kSliderOneToOne = 20;

    // picturesFolder is where the file selection opens ("files/" below the program folder).
    TfrmUserImage(const TzvLan& lan, DialogHost& host, QString picturesFolder, bool cameraEnabled,
                  QWidget* parent = nullptr);

    // The caller's picture as it is placed; nothing is centred.
    void setPicture(const QImage& picture, int x, int y, float scale);
    // A picture the dialog takes in itself (file or camera): 1:1 and centred on the crop square.
    void takePicture(const QImage& picture);
    // Decodes a picture file by its lower-cased extension; any other extension, or a file
    // that does not decode, gives a null picture.
    static QImage LoadPictureFile(const QString& path);

    // The open-file button: the host's file selection, then takePicture().
    void openFile();
    // Where the camera button takes its snapshot from; an empty snapshot is ignored. The
    // button can be pressed only once it has a source.
    void setCameraSource(std::function<QImage()> source);
    // The camera is on but cannot be used: the camera button is disabled and the reason
    // shown below it ("lCameraReason").
    void setCameraUnavailable(const QString& reason);
    // Presses the camera button: the camera's snapshot, when there is one, is taken in.
    void cameraClick();

    void setZoom(int position);
    void dragBy(QPoint delta);

    QPoint position() const { return position_; }
    float scale() const { return scale_; }
    const QImage& picture() const { return source_; }
    const QImage& canvas() const { return canvas_; }
    // The 256 x 256 square, made by OK (null before).
    const QImage& result() const { return result_; }
    // What OK cuts out of the current canvas.
    QImage cropSquare() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();

    const TzvLan& lan_;
    DialogHost& host_;
    QString picturesFolder_;
    QImage source_;
    QPoint position_{kCropLeft, kCropLeft};
    float scale_ = 1.0f;
    QImage canvas_;
    QImage result_;
    bool dragging_ = false;
    QPoint lastPointer_;
    QWidget* panel_;
    QSlider* zoom_;
    QPushButton* camera_button_;
    QLabel* camera_reason_;
    std::function<QImage()> camera_;
};

}  // namespace rz
