#pragma once

#include <optional>
#include <vector>

#include "db/databases.h"
#include "db/records.h"

namespace rz {

// How many places above his own a player on `place` may challenge: 3 from place 2 to 6,
// then one more per pyramid row (4 for 7..10, ... 10 for 46..55); 0 for place 0, 1 and
// anything beyond 55.
int ChallengeReach(int place);
// A recorded challenge stays valid while the challenged player is placed, above the
// challenger (or on the same place) and within his reach.
bool ChallengeStillValid(int challengerPlace, int challengedPlace);

// The recorded challenges ("tblChallenge") with both players' current places as lookup
// columns, in the order they were recorded. Failures return false with the reason in
// Databases::lastError().
class ChallengeStore {
public:
    explicit ChallengeStore(Databases& databases) : dbs_(databases) {}

    // Records that `challenger` challenged `challenged` on `date`; the new row's id is returned.
    bool insert(int challenger, int challenged, TDateTime date, int* idIndex = nullptr);
    // The first challenge of exactly this pair; empty when there is none.
    bool locate(int challenger, int challenged, std::optional<ChallengeRecord>& out);
    // Whether anyone challenged this player.
    bool isChallenged(int challenged, bool& exists);
    // The challenges against one player.
    bool against(int challenged, std::vector<ChallengeRecord>& out);
    bool count(int challenged, int& value);
    bool remove(int idIndex);
    // Deletes every challenge that is no longer valid for the current places; `removed`
    // counts them. The stored counts follow (storeCounts).
    bool prune(int* removed = nullptr);
    // Every statistics row's intChallengeCount becomes the number of recorded challenges
    // against that player, so the stored count can never drift from the table or go negative.
    bool storeCounts();
    // Every challenge, first recorded first.
    bool all(std::vector<ChallengeRecord>& out);

private:
    bool select(const char* where, int a, int b, std::vector<ChallengeRecord>& out);

    Databases& dbs_;
};

}  // namespace rz
