#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

#include "dialogs/small_modal.h"
#include "host/video_capture.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace rz {

class DialogHost;
class TouchPickList;
class TzvLan;
struct TGameData;

// The settings dialog's video page ("Videogerät"): the camera switch, the capture devices with
// their input and formats as the capture platform lists them, the chosen device and format in
// the camera dialog's words, and "Testen", which opens the camera dialog on them. The input
// and format lists fill when a device is chosen, with the stored input and the stored format
// (or the nearest the device offers) preselected.
//
// Object names: "tsVideo", "gbVideo", "cbVideo", "cbDevice", "cbPinList", "cbMode",
// "lNoDevices", "lVideoDescription", "btnVideoTest".
class VideoSettingsPage : public QObject {
    Q_OBJECT
public:
    // capture may be null: the page then lists no device.
    VideoSettingsPage(const TzvLan& lan, DialogHost& host, VideoCapture* capture, ModalRunner runner,
                      QObject* parent = nullptr);

    QWidget* BuildPage(QTabWidget* pages);
    void Load(const TGameData& data);
    void Store(TGameData& data) const;

    // The operator's actions, as the lists and the button trigger them.
    void devicePicked(int index);
    void testClick();

private:
    void describe();

    const TzvLan& lan_;
    DialogHost& host_;
    VideoCapture* capture_;
    ModalRunner runner_;
    std::vector<VideoDevice> devices_;
    QStringList names_;
    // What the settings held when the page was loaded: a device that is not plugged in now keeps
    // its stored name, while a list still showing its prompt stores nothing.
    QString loadedDevice_, loadedPin_, loadedFormat_;
    QWidget* page_ = nullptr;
    QCheckBox* cbVideo_ = nullptr;
    TouchPickList* cbDevice_ = nullptr;
    TouchPickList* cbPinList_ = nullptr;
    TouchPickList* cbMode_ = nullptr;
    QLabel* lNoDevices_ = nullptr;
    QLabel* lDescription_ = nullptr;
    QPushButton* btnTest_ = nullptr;
};

}  // namespace rz
