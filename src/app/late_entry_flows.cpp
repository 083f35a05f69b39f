/*
 * Implements the tournament menu's changes to a running tournament's field. QtPlayerChoiceDialog
 * turns a PlayerChoice into a modal TfrmAddPlayer and returns the ids the operator chose.
 * LateEntryFlows finds the tournament by its view index, reads the contact table, and fills the
 * dialog with either the contacts outside the tournament or the participants still playing. It
 * hands the chosen ids to the TGame. Each change the engine accepts is saved through Changed.
 */
#include "app/late_entry_flows.h"

#include <QImage>

#include "app/tdata.h"
#include "dialogs/add_player_dialog.h"

namespace rz {

namespace {

// Linear search. The returned pointer points into `entries` and is valid only while that vector
// lives. Null means the id was not among the entries offered.
const std::string* nameOf(const std::vector<TExtInfo>& entries, int id) {
    for (const TExtInfo& e : entries)
        if (e.id == id) return &e.name;
    return nullptr;
}

}  // namespace

bool QtPlayerChoiceDialog::Choose(const PlayerChoice& choice, std::vector<int>& chosen) {
    AddPlayerDependencies deps;
    deps.lan = &d_.lan;
    deps.contacts = d_.contacts.get();
    deps.defaultPicture = QImage(QString::fromStdString(d_.folders.dat + "dgDefaultUser.png"));
    TfrmAddPlayer dialog(std::move(deps));
    if (!choice.caption.empty()) dialog.setCaption(choice.caption);
    if (!choice.okText.empty()) dialog.setOkText(choice.okText);
    dialog.setInfo(choice.info);
    if (choice.freePlaces >= 0)
        dialog.setFreePlaces(choice.freePlaces);
    else
        dialog.hideCount();
    dialog.setPlacement(choice.placement);
    dialog.setEntries(choice.entries);
    // On cancel, `chosen` is left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.selectedIds();
    return true;
}

TGame* LateEntryFlows::Tournament(int index) const {
    auto& games = d_.engine->FGames;
    if (index < 0 || index >= static_cast<int>(games.size())) return nullptr;
    return games[static_cast<std::size_t>(index)].get();
}

bool LateEntryFlows::RunMenuEntry(int entry) {
    const int index = d_.ShownView();
    switch (entry) {
        case 1: return FillByes(index);
        case 2: Withdraw(index); return true;
        case 3: Replace(index); return true;
        default: return true;
    }
}

bool LateEntryFlows::ReadContacts(bool forTournament, std::vector<ContactRow>& rows) {
    rows.clear();
    if (!d_.HasDatabases()) return false;
    // The tournament listing needs the statistics table, because it creates missing statistics
    // rows. On failure the database's last error is shown with text 550.
    const bool ok = forTournament ? d_.contacts->listForTournament(*d_.statistics, rows) : d_.contacts->listAll(rows);
    if (!ok) d_.ShowMessage(d_.databases.lastError(), 550);
    return ok;
}

bool LateEntryFlows::ContactsOutside(const TGame& t, std::vector<TExtInfo>& out) {
    out.clear();
    std::vector<ContactRow> rows;
    // A late player gets his statistics row now, so the game end can book him.
    if (!ReadContacts(true, rows)) return false;
    for (const ContactRow& row : rows) {
        const ContactRecord& c = row.contact;
        // FSex 1 keeps only contacts marked "m" and FSex 2 only those marked "w". Any other FSex
        // value offers both.
        if (t.HasPlayer(c.idIndex)) continue;
        if (t.FSex == 1 && c.strGeschlecht != "m") continue;
        if (t.FSex == 2 && c.strGeschlecht != "w") continue;
        out.push_back(ExtInfoFromContact(row));
    }
    return true;
}

bool LateEntryFlows::ParticipantsPlaying(const TGame& t, std::vector<TExtInfo>& out) {
    out.clear();
    std::vector<ContactRow> rows;
    if (!ReadContacts(false, rows)) return false;
    // A player is offered only when he is both in the tournament and still active, so players
    // already out are never withdrawn or replaced.
    for (const ContactRow& row : rows)
        if (t.HasPlayer(row.contact.idIndex) && t.IsPlayerActive(row.contact.idIndex))
            out.push_back(ExtInfoFromContact(row));
    return true;
}

void LateEntryFlows::Changed() { d_.SaveState(); }

// Returns false only when there is no free place or no tournament. A contact read that fails or a
// cancelled dialog still returns true.
bool LateEntryFlows::FillByes(int index) {
    const int open = d_.engine->OpenByeSlots(index);
    TGame* t = Tournament(index);
    if (open <= 0 || !t) return false;
    PlayerChoice choice;
    choice.info = d_.lan.formatted(1, {t->FName});
    choice.freePlaces = open;
    if (!ContactsOutside(*t, choice.entries)) return true;
    std::vector<int> chosen;
    if (!dialog_.Choose(choice, chosen)) return true;
    bool changed = false;
    // The dialog refuses more players than places; the engine's own count has the last word.
    for (int id : chosen) {
        const std::string* name = nameOf(choice.entries, id);
        // The loop stops at the first id that cannot be placed. Places filled before it stay
        // filled and are saved.
        if (!name || !t->FillByeSlot(id, *name)) break;
        changed = true;
    }
    if (changed) Changed();
    return true;
}

void LateEntryFlows::Withdraw(int index) {
    TGame* t = Tournament(index);
    if (!t || !t->FRunning) return;
    PlayerChoice choice;
    choice.caption = d_.lan.text(102);
    choice.info = d_.lan.formatted(100, {t->FName});
    choice.okText = d_.lan.text(101);
    if (!ParticipantsPlaying(*t, choice.entries)) return;
    std::vector<int> chosen;
    // A withdrawal needs exactly one chosen player. An empty or multiple choice does nothing.
    if (!dialog_.Choose(choice, chosen) || chosen.size() != 1) return;
    if (t->RemovePlayer(chosen.front())) Changed();
}

void LateEntryFlows::Replace(int index) {
    TGame* t = Tournament(index);
    if (!t || !t->FRunning) return;
    PlayerChoice first;
    first.caption = d_.lan.text(103);
    first.info = d_.lan.text(104);
    first.okText = d_.lan.text(106);
    first.placement = QPoint(50, 20);
    if (!ParticipantsPlaying(*t, first.entries)) return;
    std::vector<int> chosen;
    // This first step takes any non-empty choice and uses only its first id. The second step
    // requires exactly one.
    if (!dialog_.Choose(first, chosen) || chosen.empty()) return;
    const int oldId = chosen.front();
    const std::string* oldName = nameOf(first.entries, oldId);
    if (!oldName) return;

    PlayerChoice second;
    second.caption = d_.lan.text(103);
    second.info = d_.lan.formatted(105, {*oldName});
    second.okText = d_.lan.text(107);
    second.placement = QPoint(150, 40);
    if (!ContactsOutside(*t, second.entries)) return;
    chosen.clear();
    if (!dialog_.Choose(second, chosen) || chosen.size() != 1) return;
    const std::string* newName = nameOf(second.entries, chosen.front());
    // The state is saved only when the engine accepts the swap.
    if (newName && t->ReplacePlayer(oldId, chosen.front(), *newName)) Changed();
}

void LateEntryFlows::ShowAlone() {
    // No tournament is chosen: the dialog shows its own texts and an empty list, so its
    // answer, OK or not, has nothing to act on.
    std::vector<int> chosen;
    static_cast<void>(dialog_.Choose(PlayerChoice{}, chosen));
}

}  // namespace rz
