#include "app/statistics_reset.h"

#include "app/correction_flow.h"
#include "app/tdata.h"
#include "engine/journal.h"

namespace rz {

namespace {

// What the operator hears: done, or why not (the database's reason).
constexpr int kTextResetDone = 204, kTextResetFailed = 205;

}  // namespace

bool ResetAllStatistics(Tdata& data, Journal& journal) {
    if (!data.ResetStatistics()) {
        data.notices.push_back(data.lan.formatted(kTextResetFailed, {data.databases.lastError()}));
        return false;
    }
    JournalLine(data, journal, nullptr, nullptr, "statistics reset");
    // The ranking on screen shows the cleared statistics at once.
    if (data.loadRanking) data.loadRanking(data.view.sideButtons[2].selected ? "w" : "m");
    data.notices.push_back(data.lan.text(kTextResetDone));
    return true;
}

}  // namespace rz
