#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>

#include "db/records.h"
#include "dialogs/properties_rules.h"

namespace rz {

class Tdata;
class TGame;

// One opening of the player choice: what it shows and offers.
struct PlayerChoice {
    std::string caption;               // empty: the dialog's own caption
    std::string info;                  // Windows-1252
    std::string okText;                // empty: the dialog's own "Einfügen"
    int freePlaces = -1;               // the count of free places; -1 hides it
    std::optional<QPoint> placement;   // top left on the program's screen; centred when unset
    std::vector<TExtInfo> entries;     // in contact-table order
};

// Opens the player choice modally; true on OK with the chosen contact numbers in list order.
// Behind an interface so that the flows can be tested with scripted answers.
class PlayerChoiceDialog {
public:
    virtual ~PlayerChoiceDialog() = default;
    virtual bool Choose(const PlayerChoice& choice, std::vector<int>& chosen) = 0;
};

// The real dialog, TfrmAddPlayer, reading thumbnails from the contact database.
class QtPlayerChoiceDialog final : public PlayerChoiceDialog {
public:
    explicit QtPlayerChoiceDialog(Tdata& data) : d_(data) {}
    bool Choose(const PlayerChoice& choice, std::vector<int>& chosen) override;

private:
    Tdata& d_;
};

// Changes to the field of a running tournament, from the tournament menu: late players into
// free bye places, a participant withdrawn, a participant replaced by another contact. Every
// confirmed change is written to the state file at once, so it survives a crash.
class LateEntryFlows {
public:
    LateEntryFlows(Tdata& data, PlayerChoiceDialog& dialog) : d_(data), dialog_(dialog) {}

    // The tournament menu's entries 1 (fill byes), 2 (withdraw) and 3 (replace) for the
    // tournament shown; false only when entry 1 finds no free place.
    bool RunMenuEntry(int entry);
    // Late players into the free bye places of tournament `index`; false when it has none
    // (no dialog is shown then). Cancelling is no failure.
    bool FillByes(int index);
    void Withdraw(int index);
    void Replace(int index);
    // The player choice on its own, for no tournament: it offers nothing and changes nothing.
    void ShowAlone();

private:
    TGame* Tournament(int index) const;
    // The contacts the tournament does not hold, of its sex (statistics rows are created
    // for contacts without one); the participants still playing. False, with the reason
    // shown to the operator, when the contact database cannot be read.
    bool ContactsOutside(const TGame& t, std::vector<TExtInfo>& out);
    bool ParticipantsPlaying(const TGame& t, std::vector<TExtInfo>& out);
    bool ReadContacts(bool forTournament, std::vector<ContactRow>& rows);
    // After a confirmed change: the state file is written (a failure is reported by it).
    void Changed();

    Tdata& d_;
    PlayerChoiceDialog& dialog_;
};

}  // namespace rz
