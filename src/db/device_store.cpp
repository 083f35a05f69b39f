/*
 * Reads and writes the machine rows of main.tblDevice, with each method preparing its own
 * Statement on the shared connection and reporting failures through it. applyChanges runs inserts,
 * updates and deletes inside one Transaction and works on a copy, so the caller's list takes the
 * new numbers only after the commit has succeeded.
 */
#include "db/device_store.h"

namespace rz {

namespace {
// Byte limit handed to toDbText for names; with one byte per character it equals the character
// limit.
constexpr std::size_t kNameBytes = DeviceStore::kNameLength;
}

bool DeviceStore::readMachines(std::vector<DeviceRecord>& out) {
    out.clear();
    Statement select(dbs_.db(),
                     "SELECT idDevice, strName, dwBgColor, dwTextColor, dateAdded, dateService FROM main.tblDevice "
                     "ORDER BY idDevice");
    while (select.step()) {
        DeviceRecord machine;
        machine.idDevice = select.intAt(0);
        machine.strName = fromDbText(select.textAt(1));
        // Only the low 24 bits (0xBBGGRR) are kept, so a stored 0x01FF0000 reads back as 0xFF0000.
        machine.dwBgColor = static_cast<std::uint32_t>(select.int64At(2) & 0xFFFFFF);
        machine.dwTextColor = static_cast<std::uint32_t>(select.int64At(3) & 0xFFFFFF);
        machine.dateAdded = select.doubleAt(4);
        machine.dateService = select.doubleAt(5);
        out.push_back(std::move(machine));
    }
    // step() returns false both at the end and on an error; failed() tells them apart, and a
    // partly read list is dropped.
    if (select.failed()) {
        out.clear();
        return false;
    }
    return true;
}

bool DeviceStore::insert(DeviceRecord& machine, TDateTime today) {
    Statement add(dbs_.db(),
                  "INSERT INTO main.tblDevice (strName, dwBgColor, dwTextColor, dateAdded, dateService) "
                  "VALUES (?1, ?2, ?3, ?4, ?4)");
    add.bindText(1, toDbText(machine.strName, kNameBytes))
        .bind(2, std::int64_t{machine.dwBgColor})
        .bind(3, std::int64_t{machine.dwTextColor})
        .bind(4, today);
    if (!add.run()) return false;
    // The connection's last inserted rowid, taken right after this insert ran.
    machine.idDevice = static_cast<int>(dbs_.db().lastInsertRowId());
    machine.dateAdded = machine.dateService = today;
    return true;
}

bool DeviceStore::update(const DeviceRecord& machine, bool* found) {
    Statement set(dbs_.db(), "UPDATE main.tblDevice SET strName = ?2, dwBgColor = ?3, dwTextColor = ?4 WHERE idDevice = ?1");
    set.bind(1, machine.idDevice)
        .bindText(2, toDbText(machine.strName, kNameBytes))
        .bind(3, std::int64_t{machine.dwBgColor})
        .bind(4, std::int64_t{machine.dwTextColor});
    if (!set.run()) return false;
    // changes() counts the rows the last statement touched, so 0 means no row had that number.
    if (found) *found = dbs_.db().changes() > 0;
    return true;
}

bool DeviceStore::applyChanges(std::vector<DeviceRecord>& machines, const std::vector<int>& removed, TDateTime now) {
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    // On any failure the Transaction destructor rolls back, and the caller's vector keeps its old
    // numbers because only this copy was changed.
    std::vector<DeviceRecord> written = machines;
    for (DeviceRecord& machine : written) {
        if (machine.idDevice <= 0 ? !insert(machine, now) : !update(machine)) return false;
    }
    for (int id : removed)
        if (id > 0 && !remove(id)) return false;
    if (!transaction.commit()) return false;
    machines = std::move(written);
    return true;
}

bool DeviceStore::remove(int idDevice) {
    Statement del(dbs_.db(), "DELETE FROM main.tblDevice WHERE idDevice = ?1");
    del.bind(1, idDevice);
    return del.run();
}

}  // namespace rz
