#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/records.h"
#include "dialogs/small_modal.h"

namespace rz {

class DialogHost;
class Tdata;
class TfrmSettings;

// The settings flow after its password: shows the settings dialog on the program's settings
// and machine table; on OK saves the settings document, brings the running program's
// machines in line with the table at once (new, renamed, recoloured and removed machines),
// reloads the background and rebuilds the best-of lists.
class SettingsFlow {
public:
    // `rebuildBestOf` refills the best-of lists; false when they could not be read (it tells
    // the operator itself). May be empty.
    SettingsFlow(Tdata& data, DialogHost& host, std::function<bool()> rebuildBestOf = {});

    // Shows the dialog through `runner` (exec() in the program); true when it closed with OK
    // and everything was applied. What failed is told to the operator.
    bool Run(const ModalRunner& runner = ExecRunner());

    // The running engine's machines after the table changed from `before` (the rows the
    // engine was built from, in order) to `after` (the dialog's list, with the new rows'
    // numbers) with `removed` deleted. A removal moves the machines behind it, so the state
    // file is written at once. False when a machine could not be taken out (a running
    // tournament plays on it; the others are applied) or the state file could not be written.
    static bool ApplyMachines(Tdata& data, const std::vector<DeviceRecord>& before,
                              const std::vector<DeviceRecord>& after, const std::vector<int>& removed);

private:
    Tdata& d_;
    DialogHost& host_;
    std::function<bool()> rebuildBestOf_;
};

}  // namespace rz
