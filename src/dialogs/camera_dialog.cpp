/*
 * Shows a capture device's live picture in a frameless modal dialog, takes one frame after a
 * four-lamp countdown, and hooks that dialog to the photo dialog's camera button. The constructor
 * builds the widgets and a timer-based scheduler. showEvent defers startVideo, which opens the
 * stored or first device and connects the source's frame and failure signals. btnSnapshotClick and
 * tick move State from Live through Countdown to Frozen, and countdownRun_ numbers each countdown
 * so ticks of an abandoned one do nothing. Failures end in showProblem, which paints an error
 * picture and tells the operator through the host.
 */
#include "dialogs/camera_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "dialogs/photo_dialog.h"
#include "dialogs/small_translation.h"
#include "host/dialog_caption.h"
#include "host/dialog_host.h"
#include "host/qt_text.h"
#include "host/theme.h"
#include "lang/zv_lan.h"

namespace rz {

namespace {

constexpr QSize kDesignedSize{500, 560};
// The size of the placeholder and error pictures; the video panel may shrink to half, 224 x 168.
constexpr QSize kVideoSize{448, 336};
// These numbers are language texts fetched through TzvLan.
constexpr int kTextTake = 43;       // the button while frozen
constexpr int kTextSnapshot = 44;   // the button back in the live state
constexpr int kTextCaption = 131;   // caption of the operator's messages
constexpr int kTextCannotOpen = 158;
constexpr int kTextGone = 159;
constexpr int kTextNoDevice = 160;
constexpr int kTextNotConnected = 165;
constexpr int kTextNoFormat = 166;
constexpr int kTextDisconnected = 167;
constexpr int kTextDeviceError = 168;
const QColor kBackground(0x1d, 0x21, 0x27);

}  // namespace

// Failed uses the system's own detail, converted to Windows-1252, or text 168 when that detail is
// empty.
std::string VideoProblemText(const TzvLan& lan, VideoProblem problem, const QString& detail) {
    switch (problem) {
    case VideoProblem::NoDevice: return lan.text(kTextNoDevice);
    case VideoProblem::NotConnected: return lan.text(kTextNotConnected);
    case VideoProblem::NoFormat: return lan.text(kTextNoFormat);
    case VideoProblem::Disconnected: return lan.text(kTextDisconnected);
    case VideoProblem::Failed: break;
    }
    return detail.isEmpty() ? lan.text(kTextDeviceError) : toCp1252(detail);
}

TfrmCamera::TfrmCamera(const TzvLan& lan, DialogHost& host, VideoCapture& capture, QString device, QString format,
                       QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), lan_(lan), host_(host), capture_(capture), device_(std::move(device)),
      format_(std::move(format)) {
    setObjectName(QStringLiteral("frmCamera"));
    setWindowTitle(QStringLiteral("Kamera"));
    setModal(true);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = LayOutFramelessDialog(*this, kDesignedSize);

    lDescription_ = new QLabel(this);
    lDescription_->setObjectName(QStringLiteral("lDescription"));
    lDescription_->setAlignment(Qt::AlignCenter);
    layout->addWidget(lDescription_);

    pnlVideo_ = new QWidget(this);
    pnlVideo_->setObjectName(QStringLiteral("pnlVideo"));
    pnlVideo_->setMinimumSize(kVideoSize / 2);
    pnlVideo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Both panels are painted and clicked through eventFilter instead of subclasses.
    pnlVideo_->installEventFilter(this);
    layout->addWidget(pnlVideo_, 1);

    pnlLamps_ = new QWidget(this);
    pnlLamps_->setObjectName(QStringLiteral("pnlLamps"));
    pnlLamps_->setFixedHeight(36);
    pnlLamps_->installEventFilter(this);
    layout->addWidget(pnlLamps_);

    auto* buttons = new QHBoxLayout;
    btnSnapshot_ = new QPushButton(QStringLiteral("Schnappschuss"), this);
    btnSnapshot_->setObjectName(QStringLiteral("btnSnapshot"));
    btnSnapshot_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnSnapshot_, btnCancel_}) {
        b->setMinimumHeight(metrics.touch);
        buttons->addWidget(b, 1);
    }
    layout->addLayout(buttons);
    connect(btnSnapshot_, &QPushButton::clicked, this, &TfrmCamera::btnSnapshotClick);
    // Goes through the overridden done(), which drops a pending tick and stops the source.
    connect(btnCancel_, &QPushButton::clicked, this, [this] { done(kModalAbort); });

    // With the dialog as the timer's context object, Qt drops a pending tick when the dialog is
    // destroyed.
    scheduler_ = [this](int delayMs, std::function<void()> tick) { QTimer::singleShot(delayMs, this, std::move(tick)); };
    TranslateQtDialog(lan_, *this);
    lDescription_->setText(DescriptionText(device_, format_));
    // Until a frame arrives the panel shows a plain background picture of video size.
    shown_ = QImage(kVideoSize, QImage::Format_RGB32);
    shown_.fill(kBackground);
    updateButtons();
}

// Stops a source still running when the dialog is destroyed without done().
TfrmCamera::~TfrmCamera() {
    if (source_) source_->stop();
}

// E.g. "Cam" and "640x480" give "Cam – 640x480" with an en dash; an empty device gives empty text
// even with a format.
QString TfrmCamera::DescriptionText(const QString& device, const QString& format) {
    if (device.isEmpty()) return {};
    if (format.isEmpty()) return device;
    return device + QStringLiteral(" \u2013 ") + format;
}

// Two shows before the deferred call runs queue two calls; startVideo's own started_ check makes
// the second do nothing.
void TfrmCamera::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opened once the dialog is on screen, so a message about the device stands above it.
    if (!started_) QTimer::singleShot(0, this, &TfrmCamera::startVideo);
}

void TfrmCamera::startVideo() {
    if (started_) return;
    // Set before opening, so a failed open is not retried on the next show or call.
    started_ = true;
    const std::vector<VideoDevice> devices = capture_.devices();
    // Nothing stored yet: the first device in its first format.
    QString device = device_;
    QString format = format_;
    if (device.isEmpty() && !devices.empty()) {
        device = devices.front().name;
        // The first format is taken only when the device lists any; otherwise the stored format
        // stays.
        if (!devices.front().formats.empty()) format = devices.front().formats.front().description();
    }
    // Kept so a later failure message can name the device.
    device_ = device;
    OpenedVideo opened = OpenStoredVideo(capture_, device, format);
    if (!opened.source) {
        failed_ = true;
        // A missing device gets its text alone; any other problem is wrapped in text 158 with the
        // device name and the reason.
        showProblem(fromCp1252(opened.problem == VideoProblem::NoDevice
                                   ? lan_.text(kTextNoDevice)
                                   : lan_.formatted(kTextCannotOpen, {toCp1252(device),
                                                                      VideoProblemText(lan_, opened.problem, opened.detail)})));
        return;
    }
    source_ = std::move(opened.source);
    // Shows the format the source actually opened, which may differ from the stored one.
    lDescription_->setText(DescriptionText(device, source_->format().description()));
    // Connected before start() so nothing the source emits from start() is lost.
    connect(source_.get(), &FrameSource::frameReady, this, &TfrmCamera::frameArrived);
    connect(source_.get(), &FrameSource::failed, this, &TfrmCamera::sourceFailed);
    source_->start();
}

void TfrmCamera::frameArrived(const QImage& frame) {
    // Frames are dropped while frozen, keeping the frozen picture, and after a failure, keeping
    // the error picture; null frames never replace shown_.
    if (failed_ || state_ == State::Frozen || frame.isNull()) return;
    shown_ = frame;
    // Only the first frame enables the snapshot button; later frames just repaint.
    if (!haveFrame_) {
        haveFrame_ = true;
        updateButtons();
    }
    pnlVideo_->update();
}

void TfrmCamera::sourceFailed(VideoProblem problem, const QString& detail) {
    // Only the first failure is reported. Bumping countdownRun_ drops a pending tick, and since
    // hasVideo() is now false, showProblem's updateButtons leaves only Abbrechen enabled.
    if (failed_) return;
    failed_ = true;
    ++countdownRun_;
    state_ = State::Live;
    lit_ = 0;
    btnSnapshot_->setText(fromCp1252(lan_.text(kTextSnapshot)));
    showProblem(fromCp1252(lan_.formatted(kTextGone, {toCp1252(device_), VideoProblemText(lan_, problem, detail)})));
}

void TfrmCamera::showProblem(const QString& message) {
    problem_ = message;
    // The error picture: the reason on the dialog's background, where the video would be.
    shown_ = QImage(kVideoSize, QImage::Format_RGB32);
    shown_.fill(kBackground);
    {
        QPainter painter(&shown_);
        painter.setPen(QPen(QColor(0xe0, 0x60, 0x50), 4));
        // Inset so the 4-pixel pen stays inside the picture.
        painter.drawRect(shown_.rect().adjusted(2, 2, -3, -3));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(shown_.rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, message);
    }
    updateButtons();
    pnlVideo_->update();
    pnlLamps_->update();
    // The message goes back to Windows-1252 for the host; the third argument is empty.
    host_.Message(lan_.text(kTextCaption), toCp1252(message), "");
}

void TfrmCamera::btnSnapshotClick() {
    if (!hasVideo() || !haveFrame_) return;
    // The second press takes the frozen picture and closes with OK; during a countdown the button
    // is disabled and the press is ignored below.
    if (state_ == State::Frozen) {
        snapshot_ = shown_;
        done(kModalOK);
        return;
    }
    if (state_ != State::Live) return;
    state_ = State::Countdown;
    lit_ = 0;
    updateButtons();
    pnlLamps_->update();
    // Each countdown gets a new number; a later failure or done() bumps it, so this tick and its
    // successors become no-ops.
    const int run = ++countdownRun_;
    scheduler_(kFirstTickMs, [this, run] {
        if (run == countdownRun_) tick();
    });
}

// Lamp one lights at 250 ms, then one lamp every 1000 ms, so the fourth lights and the picture
// freezes at 250 + 3 × 1000 = 3250 ms.
void TfrmCamera::tick() {
    if (state_ != State::Countdown) return;
    ++lit_;
    pnlLamps_->update();
    if (lit_ < kLamps) {
        // The same number is reused, so the follow-up tick belongs to the same countdown.
        const int run = countdownRun_;
        scheduler_(kTickMs, [this, run] {
            if (run == countdownRun_) tick();
        });
        return;
    }
    // The picture stands still at the last frame that arrived.
    state_ = State::Frozen;
    btnSnapshot_->setText(fromCp1252(lan_.text(kTextTake)));
    // Out of Countdown, both buttons are enabled again.
    updateButtons();
}

void TfrmCamera::videoClick() {
    // After a failure the error picture stays, so a click on it does nothing.
    if (state_ != State::Frozen || failed_) return;
    setLive();
}

// The next frame that arrives replaces the frozen picture.
void TfrmCamera::setLive() {
    state_ = State::Live;
    lit_ = 0;
    btnSnapshot_->setText(fromCp1252(lan_.text(kTextSnapshot)));
    updateButtons();
    pnlLamps_->update();
}

void TfrmCamera::updateButtons() {
    btnSnapshot_->setEnabled(hasVideo() && haveFrame_ && state_ != State::Countdown);
    // Abbrechen stays enabled without video, so a failed device can always be left.
    btnCancel_->setEnabled(state_ != State::Countdown);
}

// OK, Abbrechen and any other close all drop pending ticks and stop the source first.
void TfrmCamera::done(int result) {
    ++countdownRun_;
    if (source_) source_->stop();
    QDialog::done(result);
}

void TfrmCamera::paintVideo() {
    QPainter painter(pnlVideo_);
    painter.fillRect(pnlVideo_->rect(), kBackground);
    if (shown_.isNull()) return;
    // E.g. 448 x 336 in a 600 x 336 panel stays 448 x 336 and starts at x 76, keeping its aspect
    // ratio and centred.
    const QSize fitted = shown_.size().scaled(pnlVideo_->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((pnlVideo_->width() - fitted.width()) / 2, (pnlVideo_->height() - fitted.height()) / 2),
                       fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, shown_);
}

void TfrmCamera::paintLamps() {
    QPainter painter(pnlLamps_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // At the panel's 36-pixel height each lamp is 30 across with gaps of 15, so the row is 4 × 30
    // + 3 × 15 = 165 wide and centred; lamps below lit_ are drawn lit.
    const int side = pnlLamps_->height() - 6;
    const int gap = side / 2;
    const int left = (pnlLamps_->width() - kLamps * side - (kLamps - 1) * gap) / 2;
    for (int i = 0; i < kLamps; ++i) {
        const bool lit = i < lit_;
        painter.setPen(QPen(lit ? QColor(0xff, 0xd7, 0x70) : QColor(0x4c, 0x56, 0x63), 2));
        painter.setBrush(lit ? QColor(0xf5, 0xb8, 0x2e) : QColor(0x34, 0x3b, 0x45));
        painter.drawEllipse(QRect(left + i * (side + gap), 3, side, side));
    }
}

// Handled paints and releases return true, so the panels do no default handling; a release
// anywhere on the video panel counts as a click.
bool TfrmCamera::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlVideo_) {
        if (event->type() == QEvent::Paint) {
            paintVideo();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            videoClick();
            return true;
        }
    } else if (watched == pnlLamps_ && event->type() == QEvent::Paint) {
        paintLamps();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ConnectCamera(TfrmUserImage& photo, VideoCapture& capture, const TzvLan& lan, DialogHost& host,
                   const QString& device, const QString& format, ModalRunner runner, CountdownScheduler scheduler) {
    // Without any device the camera button is disabled with the reason and no source is set.
    if (capture.devices().empty()) {
        photo.setCameraUnavailable(fromCp1252(lan.text(kTextNoDevice)));
        return;
    }
    // The lambda keeps references to the photo dialog, capture, language and host, but copies of
    // device and format; each use builds a fresh camera dialog as the photo dialog's child.
    photo.setCameraSource([&photo, &capture, &lan, &host, device, format, runner = std::move(runner),
                           scheduler = std::move(scheduler)]() -> QImage {
        TfrmCamera camera(lan, host, capture, device, format, &photo);
        // An empty scheduler leaves the dialog's own timer in place.
        if (scheduler) camera.setScheduler(scheduler);
        // Anything but OK from the runner gives a null picture.
        if (runner(camera) != kModalOK) return {};
        return camera.snapshot();
    });
}

}  // namespace rz
