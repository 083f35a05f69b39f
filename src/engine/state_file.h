#pragma once

#include <string>
#include <string_view>

namespace rz {

class TGame;
class TRizaZive;

// The state file carries the running tournaments across a restart: a header value, then
// one tagged block per running tournament (entries, then the matches with the rounds from
// the last to the first and the matches of a round from the last to the first).

inline constexpr const char* kStateFileName = "rizazive.state";
inline constexpr const char* kStateHeader = "TAVINOR RIZAZIVE v1.01";

// The bytes SaveState writes: every running tournament, in Games order.
std::string SaveStateToBytes(const TRizaZive& engine);
// The bytes of a state file holding `game` alone for booking its ending later: its values,
// its entries in their order and its stamp, with one decided match in place of the bracket.
// An ended tournament whose statistics still wait for the database is kept this way.
std::string SaveGameToBytes(const TGame& game);
// Writes the running tournaments through a temporary file renamed over the old one, so an
// interrupted save never leaves a cut-off file. False when the file could not be written.
bool SaveState(const TRizaZive& engine, const std::string& fileName);

// Replaces all tournaments by those of the state file and rebuilds the machine queues; no
// machine has an active match afterwards, and matches that were running are waiting again.
// A tournament block that cannot be restored consistently (cut off, a match outside the
// announced rounds or in two rounds, a successor or side that does not resolve, repeated
// match numbers, a machine slot outside its machines) is left out whole; the others stay.
// Returns true when the whole file was restored, false when it is missing or damaged.
bool LoadStateFromBytes(TRizaZive& engine, std::string_view bytes);
bool LoadState(TRizaZive& engine, const std::string& fileName);

}  // namespace rz
