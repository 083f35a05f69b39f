/*
 * Reads the players of one sex with their statistics, lets the operator place them in the
 * assignment dialog, stores the places and rebuilds the ladders. Every failure goes through Fail,
 * which queues language text 148 with the database's last error as a notice and returns false.
 */
#include "app/ladder_assignment.h"

#include <string>
#include <vector>

#include "app/tdata.h"
#include "db/best_of_store.h"
#include "dialogs/assign_dialog.h"

namespace rz {

namespace {

constexpr int kRanksNotSaved = 148;

bool Fail(Tdata& d) {
    d.notices.push_back(d.lan.formatted(kRanksNotSaved, {d.databases.lastError()}));
    return false;
}

}  // namespace

bool AssignLadderPlaces(Tdata& d, const char* sex, int places, const std::function<bool()>& rebuildLadders) {
    if (!d.statistics) return Fail(d);
    std::vector<RankedPlayer> rows;
    if (!d.statistics->bySex(sex, rows)) return Fail(d);
    std::vector<AssignPlayer> players;
    players.reserve(rows.size());
    for (const RankedPlayer& r : rows)
        players.push_back({r.statistics.idxUserID, r.strNachname + " " + r.strVorname, r.statistics.intRang});
    TfrmAssign dialog(&d.lan);
    dialog.setPlayers(places, players);
    if (dialog.exec() != QDialog::Accepted) return true;
    if (!BestOfStore(d.databases).assignPlaces(sex, dialog.placedIds())) return Fail(d);
    // An empty rebuild function counts as success.
    return !rebuildLadders || rebuildLadders();
}

}  // namespace rz
