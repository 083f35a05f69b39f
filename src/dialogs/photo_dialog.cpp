/*
 * Lets the operator place a picture on a fixed square canvas and cut a square out of it. A picture
 * comes in through setPicture, which keeps the caller's placement, or through takePicture, which
 * resets it to 1:1 and centres it on the crop square; takePicture is fed by a decoded file or a
 * camera snapshot. The slider, drags on the panel and these entry points all change position_ and
 * scale_ and then call redraw, which repaints canvas_ in full. The panel's paint event only copies
 * canvas_ to the screen. OK crops from canvas_, not from the source, so the result is exactly what
 * was last drawn.
 */
#include "dialogs/photo_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/small_modal.h"
#include "dialogs/small_translation.h"
#include "host/dialog_caption.h"
#include "host/dialog_host.h"
#include "host/qt_text.h"
#include "lang/zv_lan.h"

namespace rz {

namespace {

// The theme's dialog background, behind the picture.
const QColor kBackground(0x1d, 0x21, 0x27);
// Pictures larger than this in either direction are refused rather than decoded.
constexpr int kMaxPictureSide = 8192;

}  // namespace

// Builds the canvas panel and zoom slider on the left, and the file, camera, OK and cancel buttons
// on the right. The panel's paint and mouse events reach this dialog through the event filter.
TfrmUserImage::TfrmUserImage(const TzvLan& lan, DialogHost& host, QString picturesFolder, bool cameraEnabled,
                             QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), lan_(lan), host_(host), picturesFolder_(std::move(picturesFolder)) {
    setObjectName(QStringLiteral("frmUserImage"));
    setWindowTitle(QStringLiteral("Bild importieren"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new DialogCaption(*this));
    auto* layout = new QHBoxLayout();
    outer->addLayout(layout);
    auto* left = new QVBoxLayout();
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("pnlImage"));
    panel_->setFixedSize(kCanvasSide, kCanvasSide);
    panel_->installEventFilter(this);
    left->addWidget(panel_);
    zoom_ = new QSlider(Qt::Horizontal, this);
    zoom_->setObjectName(QStringLiteral("tbZoom"));
    // Scale is kSliderOneToOne / position, so position 1 gives 20x and 200 gives 0.1x.
    zoom_->setRange(1, 200);
    zoom_->setValue(kSliderOneToOne);
    zoom_->setMinimumHeight(48);
    left->addWidget(zoom_);
    layout->addLayout(left);

    auto* right = new QVBoxLayout();
    auto* open = new QPushButton(QStringLiteral("Datei öffnen"), this);
    open->setObjectName(QStringLiteral("btnOpen"));
    camera_button_ = new QPushButton(QStringLiteral("Kamera"), this);
    camera_button_->setObjectName(QStringLiteral("btnCamera"));
    // The camera button follows cameraEnabled for visibility, but it stays disabled until
    // setCameraSource supplies a non-empty source.
    camera_button_->setVisible(cameraEnabled);
    camera_button_->setEnabled(false);
    camera_reason_ = new QLabel(this);
    camera_reason_->setObjectName(QStringLiteral("lCameraReason"));
    camera_reason_->setWordWrap(true);
    camera_reason_->setMaximumWidth(200);
    camera_reason_->setVisible(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    right->addWidget(open);
    right->addWidget(camera_button_);
    right->addWidget(camera_reason_);
    right->addStretch();
    right->addWidget(ok);
    right->addWidget(cancel);
    layout->addLayout(right);

    connect(zoom_, &QSlider::valueChanged, this, &TfrmUserImage::setZoom);
    connect(open, &QPushButton::clicked, this, &TfrmUserImage::openFile);
    connect(camera_button_, &QPushButton::clicked, this, &TfrmUserImage::cameraClick);
    connect(ok, &QPushButton::clicked, this, &TfrmUserImage::accept);
    // Cancel ends with kModalAbort and leaves result_ null.
    connect(cancel, &QPushButton::clicked, this, [this] { done(kModalAbort); });

    // Translation runs after every widget has its object name. redraw then creates canvas_, so the
    // first paint event has an image to copy.
    TranslateQtDialog(lan_, *this);
    redraw();
}

// The slider is left where it is. A scale of zero or below falls back to 1.
void TfrmUserImage::setPicture(const QImage& picture, int x, int y, float scale) {
    source_ = picture;
    position_ = QPoint(x, y);
    scale_ = scale > 0 ? scale : 1.0f;
    redraw();
}

// Worked example for the centring: a 512-wide picture gives 18 - (512 - 256) / 2 = -110, so it
// spans -110..402 and its centre at 146 matches the crop square's centre. A null picture, such as
// one from a failed file load, gives 146 and leaves an empty canvas.
void TfrmUserImage::takePicture(const QImage& picture) {
    source_ = picture;
    {
        // The slider is moved with signals blocked so that setZoom does not run and shift the new
        // picture around its centre.
        const QSignalBlocker block(zoom_);
        zoom_->setValue(kSliderOneToOne);
    }
    scale_ = 1.0f;
    // Integer division truncates towards zero, as the centring rule asks.
    position_ = QPoint(kCropLeft - (source_.width() - kCropSide) / 2, kCropLeft - (source_.height() - kCropSide) / 2);
    redraw();
}

// The format is chosen from the extension alone, so ".jpeg" or ".gif" gives a null picture.
// reader.size() reads only the header, which lets an oversized or unreadable file be refused
// before any pixel is decoded. Converting to RGB32 matches the canvas format.
QImage TfrmUserImage::LoadPictureFile(const QString& path) {
    const QString extension = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    const char* format = nullptr;
    if (extension == QLatin1String(".bmp")) {
        format = "BMP";
    } else if (extension == QLatin1String(".jpg")) {
        format = "JPEG";
    } else if (extension == QLatin1String(".png")) {
        format = "PNG";
    } else {
        return {};
    }
    QImageReader reader(path, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return {};
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    return picture.convertToFormat(QImage::Format_RGB32);
}

void TfrmUserImage::openFile() {
    // The selection opens in the pictures folder, and name comes back holding the chosen path; a
    // return of 1 means a file was chosen.
    std::string name = toCp1252(picturesFolder_);
    if (host_.SelectFile(lan_.text(49), name, ".bmp|.jpg|.png|", 33) != 1) return;
    takePicture(LoadPictureFile(fromCp1252(name)));
}

// An empty function leaves the button disabled. Any earlier unavailability reason is hidden.
void TfrmUserImage::setCameraSource(std::function<QImage()> source) {
    camera_ = std::move(source);
    camera_button_->setEnabled(static_cast<bool>(camera_));
    camera_reason_->setVisible(false);
}

void TfrmUserImage::setCameraUnavailable(const QString& reason) {
    camera_ = nullptr;
    camera_button_->setEnabled(false);
    camera_reason_->setText(reason);
    // The reason is shown only when the camera button itself would be visible, so a camera
    // switched off at construction shows no reason.
    camera_reason_->setVisible(camera_button_->isVisibleTo(this));
}

void TfrmUserImage::cameraClick() {
    if (!camera_) return;
    const QImage snapshot = camera_();
    if (!snapshot.isNull()) takePicture(snapshot);
}

// The position is clamped and pushed back into the slider with signals blocked, so a call from
// code does not re-enter this method. Example of keeping the centre: for a 400-wide picture at x
// 18 and scale 1, slider 40 gives scale 0.5 and x = 18 + 200 - 100 = 118. With a null picture w is
// 0 and the position does not move.
void TfrmUserImage::setZoom(int position) {
    position = std::clamp(position, 1, 200);
    if (zoom_->value() != position) {
        const QSignalBlocker block(zoom_);
        zoom_->setValue(position);
    }
    const float newScale = static_cast<float>(kSliderOneToOne) / static_cast<float>(position);
    // The picture keeps its centre.
    const double w = source_.width();
    const double h = source_.height();
    const double x = position_.x() + w * scale_ / 2 - w * newScale / 2;
    const double y = position_.y() + h * scale_ / 2 - h * newScale / 2;
    position_ = QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    scale_ = newScale;
    redraw();
}

void TfrmUserImage::dragBy(QPoint delta) {
    position_ += delta;
    redraw();
}

// canvas_ is allocated once and refilled on every call. The picture is drawn unscaled, as a
// smoothly shrunk copy, or through a smooth painter transform when enlarged. The side length is
// kept at 1 or more so that scaled() never gets a zero size.
void TfrmUserImage::redraw() {
    if (canvas_.isNull()) canvas_ = QImage(kCanvasSide, kCanvasSide, QImage::Format_RGB32);
    canvas_.fill(kBackground);
    QPainter painter(&canvas_);
    if (!source_.isNull()) {
        const int w = static_cast<int>(std::lround(source_.width() * static_cast<double>(scale_)));
        const int h = static_cast<int>(std::lround(source_.height() * static_cast<double>(scale_)));
        if (w == source_.width() && h == source_.height()) {
            painter.drawImage(position_, source_);
        } else if (w < source_.width() || h < source_.height()) {
            // Shrinking averages the source pixels, so fine detail does not alias.
            painter.drawImage(position_, source_.scaled(std::max(w, 1), std::max(h, 1), Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation));
        } else {
            // Enlarging is drawn clipped to the canvas, never as a whole enlarged copy.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRect(position_, QSize(w, h)), source_);
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // With a 1-pixel pen this outlines 17..274, one pixel outside the 256-pixel crop square at
    // 18..273, so the frame never appears in cropSquare().
    painter.drawRect(kCropLeft - 1, kCropLeft - 1, kCropSide + 1, kCropSide + 1);
    painter.end();
    // Schedules the panel's paint event, which copies canvas_.
    panel_->update();
}

// Areas the picture does not cover come out in kBackground.
QImage TfrmUserImage::cropSquare() const { return canvas_.copy(kCropLeft, kCropLeft, kCropSide, kCropSide); }

void TfrmUserImage::accept() {
    // result_ is set before done(), so result() holds the square once exec() returns.
    result_ = cropSquare();
    done(kModalOK);
}

// Only events for the panel are handled here. Any mouse button starts a drag. Each move adds only
// the distance since the last pointer position, so the picture follows the pointer without
// drifting. Handled events return true so the panel does not process them too.
bool TfrmUserImage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != panel_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(panel_);
        painter.drawImage(0, 0, canvas_);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        dragging_ = true;
        lastPointer_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint now = mouse->position().toPoint();
        dragBy(now - lastPointer_);
        lastPointer_ = now;
        return true;
    }
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

}  // namespace rz
