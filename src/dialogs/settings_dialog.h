#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "db/records.h"
#include "dialogs/program_version.h"
#include "dialogs/small_modal.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace rz {

class Databases;
class DialogHost;
class HotKeyEdit;
class LiveViewSettings;
class TouchPickList;
class TzvLan;
class VideoCapture;
class VideoSettingsPage;
struct TGameData;

// What the settings dialog works with, all owned by its caller.
struct TfrmSettingsServices {
    const TzvLan& lan;
    DialogHost& host;         // questions, messages, the text prompt and the file selection
    TGameData& gameData;      // loaded into the controls at creation, written by OK
    Databases& databases;     // OK writes the machine table
    Clock& clock;             // the day a new machine is added
    std::vector<DeviceRecord> machines;  // the machine table's rows, in table order
    std::string filesFolder;  // where the background picture is chosen ("files" below the program)
    // The running tournament that plays on the machine with this database number; empty
    // when none does (the machine may then be deleted).
    std::function<std::string(int idDevice)> machineInUse;
    // Opens the assignment of places for "m" or "w" with the list size shown; unset while
    // the assignment dialog is not part of the program (the buttons then say so).
    std::function<void(const char* sex, int count)> assignBestOf;
    // The capture platform whose devices the video page lists and tests; none: no devices.
    VideoCapture* videoCapture = nullptr;
    std::optional<ProgramVersion> version = BuiltProgramVersion();
    ModalRunner runner = ExecRunner();  // the colour picker and the pick lists
    int languageIndex = 0;  // the keypad's keys: 0 German, otherwise English
};

// The settings dialog (caption "Einstellungen"): the machines, the men's and women's
// best-of lists with the challenge rules, the background, the menu tabs, the hot keys, the
// passwords, the video device and the version. OK checks the password pairs, copies the
// controls into the settings and writes the machine table in one transaction; the caller
// then saves the settings document.
//
// Object names: "pcMain" with the pages "tsDevices", "tsBestOf", "tsSettings", "tsVideo",
// "tsInfo"; "lbDevices", "btnAdd", "btnDelete", "gbDevice", "edName", "pnlbgColor",
// "pnlTextColor"; "cbtmEnabled", "cbtmUserCount", "cbtmDecAfter", "btntmAssign" and the
// same with "tf"; "cbtopSendSMS", "cbTopDec", "cbTopDecAfter"; "pcSettings" with
// "tsBackground", "tsMenu", "tsPasswords", "tsLiveView" (LiveViewSettings names its controls and
// those on the Information page); "rbSingleColor", "rbGradient", "rbImage",
// "pnlColor1", "pnlColor2", "imgBack"; "cbClose", "cbSettings", "cbNewGame", "cbHome",
// "cbBestOf"; "hkNewGame", "hkHome", "hkSettings", "hkClose"; "edPw11" … "edPw32",
// "btnPwClear1" … "btnPwClear3"; the video page's (see VideoSettingsPage); "lVersion"; "btnShowPasswords", "btnOK", "btnCancel".
class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(TfrmSettingsServices services, QWidget* parent = nullptr);
    ~TfrmSettings() override;

    // The machines as listed (after OK with their database numbers) and the numbers of the
    // machines deleted here (-1 for one added and deleted again).
    const std::vector<DeviceRecord>& Machines() const { return machines_; }
    const std::vector<int>& RemovedMachines() const { return removed_; }

    // The operator's actions, as the buttons and fields trigger them.
    void btnAddClick();
    void btnDeleteClick();
    void selectMachine(int row);
    void edNameClick();
    void pickMachineColour(bool background);
    void pickBackgroundColour(int panel);  // 1 or 2
    void imgBackClick();
    void btnShowPasswordsClick();
    void btnOKClick();
    void assignClick(bool male);
    // Shows the background picture from this file, fitted into 200 x 150; false (preview
    // unchanged) when the file does not exist or is no picture.
    bool LoadPreview(const QString& fileName);
    QString PreviewFile() const { return imageFile_; }
    QSize PreviewSize() const;

    // 0x00BBGGRR colour of a panel (the machine panels and the two background panels).
    static std::uint32_t PanelColour(const QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDevicesPage();
    QWidget* buildBestOfPage();
    QWidget* buildSettingsPage();
    QWidget* buildVideoPage();
    QWidget* buildInfoPage();
    void translate();
    void loadControls();
    void storeControls();
    void showBackgroundMode();
    void refreshMachineRow(int row);
    void editPassword(QLineEdit* field);
    void setPanelColour(QWidget* panel, std::uint32_t colour);
    bool pickColour(std::uint32_t& colour);

    TfrmSettingsServices s_;
    std::vector<DeviceRecord> machines_;
    std::vector<int> removed_;
    QString imageFile_;
    bool passwordsShown_ = false;

    QTabWidget* pages_;
    QListWidget* lbDevices_;
    QGroupBox* gbDevice_;
    QLineEdit* edName_;
    QPushButton* pnlbgColor_;
    QPushButton* pnlTextColor_;
    QCheckBox* cbtmEnabled_;
    TouchPickList* cbtmUserCount_;
    TouchPickList* cbtmDecAfter_;
    QCheckBox* cbtfEnabled_;
    TouchPickList* cbtfUserCount_;
    TouchPickList* cbtfDecAfter_;
    QCheckBox* cbtopSendSMS_;
    QCheckBox* cbTopDec_;
    TouchPickList* cbTopDecAfter_;
    QRadioButton* rbSingleColor_;
    QRadioButton* rbGradient_;
    QRadioButton* rbImage_;
    QPushButton* pnlColor1_;
    QPushButton* pnlColor2_;
    QLabel* imgBack_;
    std::array<QCheckBox*, 5> menuTabs_{};
    std::array<HotKeyEdit*, 4> hotKeys_{};
    std::array<QLineEdit*, 6> passwords_{};
    VideoSettingsPage* videoPage_ = nullptr;
    QLabel* lVersion_;
    QPushButton* btnShowPasswords_;
    LiveViewSettings* liveView_;
};

}  // namespace rz
