#pragma once

#include <optional>
#include <vector>

#include "db/databases.h"
#include "db/records.h"

namespace rz {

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
    // Every challenge, first recorded first.
    bool all(std::vector<ChallengeRecord>& out);

private:
    bool select(const char* where, int a, int b, std::vector<ChallengeRecord>& out);

    Databases& dbs_;
};

}  // namespace rz
