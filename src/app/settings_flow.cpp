#include "app/settings_flow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/ladder_assignment.h"
#include "app/tdata.h"
#include "db/device_store.h"
#include "dialogs/settings_dialog.h"
#include "host/dialog_host.h"
#include "host/qt_text.h"
#include "host/video_capture.h"
#include "settings/settings_file.h"

namespace rz {

SettingsFlow::SettingsFlow(Tdata& data, DialogHost& host, std::function<bool()> rebuildBestOf)
    : d_(data), host_(host), rebuildBestOf_(std::move(rebuildBestOf)) {}

bool SettingsFlow::Run(const ModalRunner& runner) {
    std::vector<DeviceRecord> before;
    if (!d_.HasDatabases() || !DeviceStore(d_.databases).readMachines(before)) {
        host_.Message(d_.lan.text(131), d_.lan.formatted(150, {d_.databases.lastError()}), "");
        return false;
    }
    // The machine rows of the table are the engine's machines, in the same order.
    auto machineInUse = [this, &before](int idDevice) -> std::string {
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i].idDevice != idDevice) continue;
            const TGame* game = d_.engine->GameUsingMachine(static_cast<int>(i));
            return game ? game->FName : std::string();
        }
        return {};
    };
    // "Zuweisen": the assignment of places; it tells the operator itself when it fails. The
    // ladders are rebuilt when the dialog closes, with the size OK stores (or the old size when
    // it is cancelled): a rebuild now, with the stored size, would take back every place beyond
    // it. The ladders behind the dialog show the new places once it closes.
    bool assigned = false;
    auto assign = [this, &assigned](const char* sex, int places) {
        AssignLadderPlaces(d_, sex, places, {});
        assigned = true;
    };
    TfrmSettingsServices services{d_.lan,      host_,  d_.settings, d_.databases, *d_.clock, before, d_.folders.filesFolder(),
                                  machineInUse, assign, {},          BuiltProgramVersion(), runner};
    // The video page lists the capture devices and tests them.
    const std::unique_ptr<VideoCapture> capture = CreateVideoCapture();
    services.videoCapture = capture.get();
    services.languageIndex = d_.languageIndex;
    TfrmSettings dialog(std::move(services));
    if (runner(dialog) != kModalOK) {
        if (assigned && rebuildBestOf_) rebuildBestOf_();
        return false;
    }

    bool ok = true;
    if (!ApplyMachines(d_, before, dialog.Machines(), dialog.RemovedMachines())) ok = false;
    if (!saveSettings(d_.settings, d_.folders.settingsFile())) {
        host_.Message(d_.lan.text(131), d_.lan.formatted(129, {d_.folders.settingsFile(), std::strerror(errno)}), "");
        ok = false;
    }
    d_.LoadBackgroundPicture();
    if (rebuildBestOf_ && !rebuildBestOf_()) ok = false;
    return ok;
}

bool SettingsFlow::ApplyMachines(Tdata& data, const std::vector<DeviceRecord>& before,
                                 const std::vector<DeviceRecord>& after, const std::vector<int>& removed) {
    TRizaZive& engine = *data.engine;
    bool ok = true;
    std::vector<int> gone;
    for (int id : removed) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (id > 0 && before[i].idDevice == id) gone.push_back(static_cast<int>(i));
    }
    std::sort(gone.rbegin(), gone.rend());
    for (int index : gone)
        if (!engine.RemoveAutomat(index)) ok = false;
    // The dialog only appends: the kept machines come first in the engine's order, then the new ones.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!engine.Automaten().Valid(index)) engine.AddAutomat(after[i].strName);
        TAutomatItem2& machine = engine.Automaten()[index];
        machine.FName = after[i].strName;
        machine.FBgColor = static_cast<int>(after[i].dwBgColor);
        machine.FTextColor = static_cast<int>(after[i].dwTextColor);
    }
    data.view.SetMachineRows(engine.Automaten().Count());
    engine.WakeIdleMachines();
    // The state file keeps the tournaments' machines by position: a removed machine moves the
    // ones behind it, and a file still holding the old positions would send a tournament to
    // the wrong machines after a crash. It is written in the same step (and tells the
    // operator itself when it cannot be).
    if (!gone.empty() && !data.SaveState()) ok = false;
    return ok;
}

}  // namespace rz
