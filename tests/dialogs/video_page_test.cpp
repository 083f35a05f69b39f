#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "base/clock.h"
#include "db/device_store.h"
#include "dialogs/camera_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_touch_list.h"
#include "host/test_picture_source.h"
#include "properties_fixture.h"
#include "settings/game_data.h"

namespace rz::test {
namespace {

class NoCameras : public VideoCapture {
public:
    std::vector<VideoDevice> devices() override { return {}; }
    OpenedVideo open(const QString&, const VideoFormat&) override { return {}; }
};

// The settings dialog's video page on a capture platform of the test's choosing; the camera
// dialog opened by "Testen" is handed to `onCamera`.
class VideoPage : public PropertiesFixture {
protected:
    void SetUp() override {
        PropertiesFixture::SetUp();
        setMissingDocumentDefaults(gameData_);
    }
    std::unique_ptr<TfrmSettings> makeDialog(VideoCapture* capture) {
        std::vector<DeviceRecord> machines;
        EXPECT_TRUE(DeviceStore(dbs_).readMachines(machines));
        auto runner = [this](QDialog& d) {
            if (auto* camera = qobject_cast<TfrmCamera*>(&d); camera && onCamera_) onCamera_(*camera);
            return kModalAbort;
        };
        return std::make_unique<TfrmSettings>(TfrmSettingsServices{
            lan_, host_, gameData_, dbs_, clock_, machines, folder_.path().toStdString(),
            [](int) { return std::string(); }, {}, capture, ProgramVersion{}, runner});
    }
    template <class T>
    static T* get(QWidget& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    TGameData gameData_;
    ManualClock clock_;
    std::function<void(TfrmCamera&)> onCamera_;
};

TEST_F(VideoPage, ListsTheDeviceWithItsInputAndFormatsAndKeepsTheChoice) {
    TestPictureCapture capture;
    gameData_.vidUse = true;
    gameData_.vidDevice = "Testbild";
    gameData_.vidPin = "Video";
    gameData_.vidFormat = "YUYV 1920X1080, 30 fps";  // a camera that is no longer there
    {
        auto dialog = makeDialog(&capture);
        auto* devices = get<TouchPickList>(*dialog, "cbDevice");
        auto* inputs = get<TouchPickList>(*dialog, "cbPinList");
        auto* formats = get<TouchPickList>(*dialog, "cbMode");
        EXPECT_EQ(devices->items(), QStringList{QStringLiteral("Testbild")});
        EXPECT_TRUE(devices->isEnabled());
        EXPECT_TRUE(get<QLabel>(*dialog, "lNoDevices")->isHidden());
        EXPECT_TRUE(get<QPushButton>(*dialog, "btnVideoTest")->isEnabled());
        // The stored texts stand until a device is chosen; then its lists, with the stored
        // format's nearest preselected.
        EXPECT_EQ(formats->currentText(), QStringLiteral("YUYV 1920X1080, 30 fps"));
        EXPECT_FALSE(formats->isEnabled());
        devices->pick(0);
        EXPECT_EQ(inputs->items(), QStringList{QStringLiteral("Video")});
        EXPECT_EQ(inputs->currentText(), QStringLiteral("Video"));
        ASSERT_EQ(formats->count(), static_cast<int>(TestPictureCapture::Formats().size()));
        EXPECT_TRUE(formats->isEnabled());
        EXPECT_EQ(formats->currentText(), QStringLiteral("RGB32 1280X720, 15 fps"));
        EXPECT_EQ(get<QLabel>(*dialog, "lVideoDescription")->text(),
                  TfrmCamera::DescriptionText(QStringLiteral("Testbild"), QStringLiteral("RGB32 1280X720, 15 fps")));

        formats->pick(1);
        EXPECT_EQ(get<QLabel>(*dialog, "lVideoDescription")->text(),
                  TfrmCamera::DescriptionText(QStringLiteral("Testbild"), QStringLiteral("RGB32 320X240, 30 fps")));
        // "Testen" shows the chosen device in the chosen format.
        VideoFormat tested;
        onCamera_ = [&tested](TfrmCamera& camera) {
            camera.startVideo();
            if (camera.source()) tested = camera.source()->format();
        };
        get<QPushButton>(*dialog, "btnVideoTest")->click();
        EXPECT_EQ(tested.description(), QStringLiteral("RGB32 320X240, 30 fps"));
        dialog->btnOKClick();
        EXPECT_EQ(dialog->result(), kModalOK);
    }
    EXPECT_EQ(gameData_.vidDevice, "Testbild");
    EXPECT_EQ(gameData_.vidPin, "Video");
    EXPECT_EQ(gameData_.vidFormat, "RGB32 320X240, 30 fps");
}

// OK stores what was chosen or what the settings held, never the lists' prompts: switching the
// camera on without picking leaves the device empty (the camera then takes the first device), and
// a stored camera that is not plugged in now keeps its name.
TEST_F(VideoPage, OkStoresNoPromptTexts) {
    TestPictureCapture capture;
    struct Case {
        std::string device, pin, format;
    };
    for (const Case& c : {Case{"", "", ""}, Case{"Kamera im Keller", "Video", "MJPG 640X480, 30 fps"}}) {
        gameData_.vidUse = false;
        gameData_.vidDevice = c.device;
        gameData_.vidPin = c.pin;
        gameData_.vidFormat = c.format;
        {
            auto dialog = makeDialog(&capture);
            get<QCheckBox>(*dialog, "cbVideo")->setChecked(true);
            dialog->btnOKClick();
            EXPECT_EQ(dialog->result(), kModalOK);
        }
        EXPECT_TRUE(gameData_.vidUse);
        EXPECT_EQ(gameData_.vidDevice, c.device);
        EXPECT_EQ(gameData_.vidPin, c.pin);
        EXPECT_EQ(gameData_.vidFormat, c.format);
    }
}

TEST_F(VideoPage, WithoutDevicesNothingToPickOrTest) {
    NoCameras none;
    for (VideoCapture* capture : {static_cast<VideoCapture*>(nullptr), static_cast<VideoCapture*>(&none)}) {
        auto dialog = makeDialog(capture);
        EXPECT_FALSE(get<TouchPickList>(*dialog, "cbDevice")->isEnabled());
        EXPECT_FALSE(get<QLabel>(*dialog, "lNoDevices")->isHidden());
        EXPECT_FALSE(get<QPushButton>(*dialog, "btnVideoTest")->isEnabled());
    }
}

}  // namespace
}  // namespace rz::test
