#pragma once

#include <functional>

namespace rz {

class Tdata;

// Opens the assignment of places (TfrmAssign) for the players of `sex` ("m" or "w") on a
// list of `places` places. On OK the places are written in one transaction (every player of
// that sex loses his place, then the assigned ones take theirs) and `rebuildLadders` refills
// the ladders from them at once, so no later write-back of the old lists can undo the
// assignment. Cancelling changes nothing. True when cancelled or stored and rebuilt; false
// when the players could not be read or the places not written or rebuilt (the operator is
// told with language text 148).
bool AssignLadderPlaces(Tdata& data, const char* sex, int places, const std::function<bool()>& rebuildLadders);

}  // namespace rz
