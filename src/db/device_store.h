#pragma once

#include <vector>

#include "db/databases.h"
#include "db/records.h"

namespace rz {

// The machine table ("tblDevice"), in machine-number order. Failures return false with the
// reason in Databases::lastError().
class DeviceStore {
public:
    // The most characters a machine's name keeps (Windows-1252, one byte each).
    static constexpr int kNameLength = 32;

    explicit DeviceStore(Databases& databases) : dbs_(databases) {}

    bool readMachines(std::vector<DeviceRecord>& out);
    // Adds a machine added (and serviced) on `today`; its new number is written back.
    bool insert(DeviceRecord& machine, TDateTime today);
    // Changes name and colours of the machine with that number; `found` says whether it existed.
    bool update(const DeviceRecord& machine, bool* found = nullptr);
    bool remove(int idDevice);
    // The machine list as the settings dialog leaves it, in one transaction: machines without
    // a number (0 or less) are inserted on `now` and get their new number, the others get their
    // name and colours (a row no longer there is skipped), then the rows numbered in `removed`
    // (those above 0) are deleted. Nothing is written when any step fails.
    bool applyChanges(std::vector<DeviceRecord>& machines, const std::vector<int>& removed, TDateTime now);

private:
    Databases& dbs_;
};

}  // namespace rz
