#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/small_modal.h"
#include "host/video_capture.h"

class QLabel;
class QPushButton;

namespace rz {

class DialogHost;
class TfrmUserImage;
class TzvLan;

// Runs `tick` once after `delayMs` milliseconds. The camera dialog counts down with it; the
// program uses a timer, tests run the ticks at once.
using CountdownScheduler = std::function<void(int delayMs, std::function<void()> tick)>;

// The camera dialog (caption "Kamera"): the live picture of the stored capture device, four
// countdown lamps and "Schnappschuss". Pressing it disables it and "Abbrechen" and counts down:
// the first lamp lights after 250 ms, each further one 1000 ms later; with the fourth the
// picture freezes, "Abbrechen" is enabled again and the button shows language text 43. Pressing
// it then closes with OK and hands the frozen frame (snapshot()); a press on the frozen picture
// puts the lamps out and goes back to live (the button shows text 44).
//
// The device is opened when the dialog is first shown (or by startVideo()). A device that is
// missing, busy or pulled out while open shows an error picture with the reason, tells the
// operator, and leaves only "Abbrechen" to press.
//
// Object names: "frmCamera", "lDescription", "pnlVideo", "pnlLamps", "btnSnapshot", "btnCancel".
class TfrmCamera : public QDialog {
    Q_OBJECT
public:
    enum class State { Live, Countdown, Frozen };
    static constexpr int kLamps = 4;
    static constexpr int kFirstTickMs = 250;
    static constexpr int kTickMs = 1000;

    // device and format are the stored vidDevice and vidFormat texts.
    TfrmCamera(const TzvLan& lan, DialogHost& host, VideoCapture& capture, QString device, QString format,
               QWidget* parent = nullptr);
    ~TfrmCamera() override;

    // Replaces the countdown's timer (before the countdown starts).
    void setScheduler(CountdownScheduler scheduler) { scheduler_ = std::move(scheduler); }

    // Opens the device and starts the picture; once only, also called when first shown.
    void startVideo();

    // The operator's actions, as the button and the picture trigger them.
    void btnSnapshotClick();
    void videoClick();

    State state() const { return state_; }
    int litLamps() const { return lit_; }
    bool hasVideo() const { return source_ != nullptr && !failed_; }
    // True once the first frame of the device has arrived.
    bool hasFrame() const { return haveFrame_; }
    // The picture shown: the latest frame, the frozen one, or the error picture.
    const QImage& shownPicture() const { return shown_; }
    // The frozen frame handed by OK; null before.
    const QImage& snapshot() const { return snapshot_; }
    // Why there is no video (empty while there is).
    const QString& problem() const { return problem_; }
    // The source, for tests that pull the device out.
    FrameSource* source() const { return source_.get(); }

    // The line that names the device and its format, as the video page shows it too.
    static QString DescriptionText(const QString& device, const QString& format);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void frameArrived(const QImage& frame);
    void sourceFailed(VideoProblem problem, const QString& detail);
    void showProblem(const QString& message);
    void tick();
    void setLive();
    void updateButtons();
    void paintVideo();
    void paintLamps();

    const TzvLan& lan_;
    DialogHost& host_;
    VideoCapture& capture_;
    QString device_;
    QString format_;
    CountdownScheduler scheduler_;
    std::unique_ptr<FrameSource> source_;
    bool started_ = false;
    bool failed_ = false;
    bool haveFrame_ = false;
    State state_ = State::Live;
    int lit_ = 0;
    int countdownRun_ = 0;  // ticks of an abandoned countdown are ignored
    QImage shown_;
    QImage snapshot_;
    QString problem_;
    QLabel* lDescription_;
    QWidget* pnlVideo_;
    QWidget* pnlLamps_;
    QPushButton* btnSnapshot_;
    QPushButton* btnCancel_;
};

// Why a device gives no picture, in the operator's language (Windows-1252): language texts 160
// and 165 to 168, or the system's own words for a failure it describes.
std::string VideoProblemText(const TzvLan& lan, VideoProblem problem, const QString& detail);

// Gives the photo dialog its camera: with no capture device at all the camera button is
// disabled and says why (language text `noDeviceText`); else it opens the camera dialog on
// the stored device and format through the runner, and a frame taken there goes to the crop.
// The capture platform must outlive the photo dialog.
void ConnectCamera(TfrmUserImage& photo, VideoCapture& capture, const TzvLan& lan, DialogHost& host,
                   const QString& device, const QString& format, ModalRunner runner,
                   CountdownScheduler scheduler = {});

}  // namespace rz
