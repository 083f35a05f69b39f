/*
 * Builds and drives the video tab of the settings dialog. The constructor reads the capture
 * devices and their names once, BuildPage creates and wires the widgets, and Load and Store move
 * the choices between TGameData and the lists. Picking a device refills the input and format
 * lists, keeping the input and format names shown before where the new device has them, then
 * refreshes the description label. Load and Store touch the widgets, so BuildPage must run first.
 */
#include "dialogs/video_settings_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/camera_dialog.h"
#include "dialogs/small_touch_list.h"
#include "host/qt_text.h"
#include "host/theme.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"

namespace rz {

namespace {

// devicePicked looks this up through lan_.text and converts it from CP-1252 when none of the
// device's formats matches.
constexpr int kTextChooseDeviceFirst = 22;  // the format list's text when the device has none

}  // namespace

VideoSettingsPage::VideoSettingsPage(const TzvLan& lan, DialogHost& host, VideoCapture* capture, ModalRunner runner,
                                     QObject* parent)
    : QObject(parent), lan_(lan), host_(host), capture_(capture), runner_(std::move(runner)) {
    // Devices are listed only here, so one plugged in later stays absent for this page object; a
    // null capture leaves the list empty, which hides the lists behind lNoDevices_ and disables
    // the test.
    if (capture_) devices_ = capture_->devices();
    // names_ keeps the order of devices_, so a cbDevice_ index is also a devices_ index, and
    // testClick uses names_ to tell a real device from prompt or stored text.
    for (const VideoDevice& d : devices_) names_ << d.name;
}

QWidget* VideoSettingsPage::BuildPage(QTabWidget* pages) {
    page_ = new QWidget(pages);
    page_->setObjectName(QStringLiteral("tsVideo"));
    pages->addTab(page_, QStringLiteral("Videogerät"));
    auto* column = new QVBoxLayout(page_);
    auto* group = new QGroupBox(QStringLiteral("Geräteeinstellungen"), page_);
    group->setObjectName(QStringLiteral("gbVideo"));
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
    grid->setSpacing(metrics.spacing);

    cbVideo_ = new QCheckBox(QStringLiteral("Aktivieren"), group);
    cbVideo_->setObjectName(QStringLiteral("cbVideo"));
    grid->addWidget(cbVideo_, 0, 0);
    // Until something is chosen the lists show what to choose (translated like a button).
    cbDevice_ = new TouchPickList(group);
    cbDevice_->setObjectName(QStringLiteral("cbDevice"));
    cbDevice_->setText(QStringLiteral("(Gerät auswählen)"));
    cbPinList_ = new TouchPickList(group);
    cbPinList_->setObjectName(QStringLiteral("cbPinList"));
    cbPinList_->setText(QStringLiteral("(Eingang auswählen)"));
    cbMode_ = new TouchPickList(group);
    cbMode_->setObjectName(QStringLiteral("cbMode"));
    cbMode_->setText(QStringLiteral("(Format auswählen)"));
    grid->addWidget(cbDevice_, 1, 0);
    grid->addWidget(cbPinList_, 2, 0);
    grid->addWidget(cbMode_, 3, 0);
    lNoDevices_ = new QLabel(QStringLiteral("Es wurde kein Videogerät gefunden."), group);
    lNoDevices_->setObjectName(QStringLiteral("lNoDevices"));
    lNoDevices_->setWordWrap(true);
    grid->addWidget(lNoDevices_, 4, 0);
    // The chosen device and format in the words of the camera dialog, and a test of them.
    lDescription_ = new QLabel(group);
    lDescription_->setObjectName(QStringLiteral("lVideoDescription"));
    lDescription_->setWordWrap(true);
    grid->addWidget(lDescription_, 5, 0);
    btnTest_ = new QPushButton(QStringLiteral("Testen"), group);
    btnTest_->setObjectName(QStringLiteral("btnVideoTest"));
    grid->addWidget(btnTest_, 6, 0, Qt::AlignLeft);
    grid->setRowStretch(7, 1);
    column->addWidget(group);

    cbDevice_->setItems(names_);
    cbDevice_->setEnabled(!devices_.empty());
    lNoDevices_->setVisible(devices_.empty());
    btnTest_->setEnabled(!devices_.empty());
    // Both lists stay disabled until devicePicked gives them items.
    cbPinList_->setEnabled(false);
    cbMode_->setEnabled(false);
    connect(cbDevice_, &TouchPickList::picked, this, &VideoSettingsPage::devicePicked);
    // A picked format only renews the description; the input list has no handler, and its choice
    // matters only to Store.
    connect(cbMode_, &TouchPickList::picked, this, &VideoSettingsPage::describe);
    connect(btnTest_, &QPushButton::clicked, this, &VideoSettingsPage::testClick);
    return page_;
}

void VideoSettingsPage::Load(const TGameData& g) {
    cbVideo_->setChecked(g.vidUse);
    // Kept so that Store can write back a stored name the lists show without holding it as an
    // item.
    loadedDevice_ = fromCp1252(g.vidDevice);
    loadedPin_ = fromCp1252(g.vidPin);
    loadedFormat_ = fromCp1252(g.vidFormat);
    // An empty stored value leaves the prompt text in place.
    if (!g.vidDevice.empty()) cbDevice_->setCurrentText(fromCp1252(g.vidDevice));
    if (!g.vidPin.empty()) cbPinList_->setCurrentText(fromCp1252(g.vidPin));
    if (!g.vidFormat.empty()) cbMode_->setCurrentText(fromCp1252(g.vidFormat));
}

void VideoSettingsPage::Store(TGameData& g) const {
    g.vidUse = cbVideo_->isChecked();
    // A selected item wins; otherwise only text still equal to the loaded value is kept. A loaded
    // device "Cam A" that is not plugged in shows index -1 and text "Cam A" and is stored again,
    // while a prompt stores an empty string.
    const auto chosen = [](const TouchPickList* list, const QString& loaded) {
        if (list->currentIndex() >= 0) return list->currentText();
        return !loaded.isEmpty() && list->currentText() == loaded ? loaded : QString();
    };
    g.vidDevice = toCp1252(chosen(cbDevice_, loadedDevice_));
    g.vidPin = toCp1252(chosen(cbPinList_, loadedPin_));
    g.vidFormat = toCp1252(chosen(cbMode_, loadedFormat_));
}

void VideoSettingsPage::devicePicked(int index) {
    // Rejects -1 from a list without a selection and any index past devices_.
    if (index < 0 || index >= static_cast<int>(devices_.size())) return;
    const VideoDevice& device = devices_[static_cast<std::size_t>(index)];
    // Read before setItems replaces the items, so switching devices keeps the same input and
    // format names when the new device offers them.
    const QString storedInput = cbPinList_->currentText();
    const QString storedFormat = cbMode_->currentText();
    cbPinList_->setItems(device.inputs);
    cbPinList_->setEnabled(!device.inputs.isEmpty());
    if (!device.inputs.isEmpty()) cbPinList_->setCurrentIndex(FindVideoInput(device, storedInput));
    QStringList formats;
    for (const VideoFormat& f : device.formats) formats << f.description();
    cbMode_->setItems(formats);
    cbMode_->setEnabled(!formats.isEmpty());
    const int format = FindVideoFormat(device.formats, storedFormat);
    // A negative result means no format of the device matches the earlier text.
    if (format >= 0) {
        cbMode_->setCurrentIndex(format);
    } else {
        cbMode_->setCurrentText(fromCp1252(lan_.text(kTextChooseDeviceFirst)));
    }
    describe();
}

void VideoSettingsPage::describe() {
    // Without a chosen device the label is blank, even if a format text is showing.
    if (cbDevice_->currentIndex() < 0) {
        lDescription_->clear();
        return;
    }
    lDescription_->setText(TfrmCamera::DescriptionText(
        cbDevice_->currentText(), cbMode_->currentIndex() >= 0 ? cbMode_->currentText() : QString()));
}

void VideoSettingsPage::testClick() {
    if (!capture_ || devices_.empty()) return;
    // A list that still asks for a choice tests the first device in its first format.
    const QString device = names_.contains(cbDevice_->currentText()) ? cbDevice_->currentText() : QString();
    TfrmCamera camera(lan_, host_, *capture_, device, device.isEmpty() ? QString() : cbMode_->currentText(),
                      page_ ? page_->window() : nullptr);
    // camera lives in this stack frame, so the runner must be finished with it when it returns.
    runner_(camera);
}

}  // namespace rz
