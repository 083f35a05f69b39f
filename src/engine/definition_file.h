#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace rz {

class TRizaZive;

// A tournament definition (".dart" file) as the properties dialog writes it.
struct TournamentDefinition {
    std::string name;
    int sex = 0;       // 0 mixed, 1 male, 2 female
    int mode = 0;      // 1 double knockout, anything else single knockout
    int spacing = 1;   // 1 compact double-knockout tree, 0 separate
    int gameSort = 0;  // 0 fixed forwarding, 1 random forwarding
    int byes = 0;
    std::vector<std::string> machines;                 // machine names, in order
    std::vector<std::pair<int, std::string>> players;  // contact number and display name
    std::string entryFee = "0";                        // as typed, e.g. "9,90"
    std::string prizePool = "0";
    std::string currency = "\x80";  // the euro sign in Windows-1252
    std::array<int, 5> prizeShares{50, 30, 20, 0, 0};
};

// Writes the definition with the keys in the order the program has always used, replacing
// any older file of that name safely. False when the file cannot be written.
bool WriteTournamentDefinition(const TournamentDefinition& def, const std::string& fileName);

// Reads a definition file without adding it anywhere; false when the file does not exist.
bool ReadTournamentDefinition(const std::string& fileName, TournamentDefinition& def);

// Adds the tournament a definition file describes to the engine, not yet built. A tournament
// of the same name is replaced. Does nothing when the file does not exist.
void LoadTournament(TRizaZive& engine, const std::string& fileName);

}  // namespace rz
