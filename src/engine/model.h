#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rz {

class TGame;
class TRizaZive;
class TAutomatItem2;

// One entry of a tournament: a participant (ID = contact number) or a bye (ID 0, "Freilos").
// Matches point to entries and never copy them, so renaming an entry changes every slot.
struct TPlayerItem {
    int ID = 0;
    std::string Name;
    int Reserved[3] = {0, 0, 0};
    int Points = 0;
    int Wins = 0;
    int Losses = 0;

    bool isBye() const { return ID == 0; }
};
using PPlayerItem = TPlayerItem*;

// Match states as the state file stores them.
enum : std::uint8_t { gsWaiting = 0, gsFinished = 1, gsRunning = 2 };

// Match kinds; the views colour a box by its kind.
enum : int { gkNormal = 0, gkLosers = 1, gkFinal = 2, gkSemiFinal = 3, gkQuarterFinal = 4 };

// One match node of a bracket.
struct TGameItem {
    bool Visible = false;
    PPlayerItem Player1 = nullptr;
    PPlayerItem Player2 = nullptr;
    int MachineSlot = 0;
    std::string MachineName;  // the machine the draw planned
    // The machine whose row took the match's result, which the journal names; empty until
    // then, and after a restart (the state file keeps the planned machine only).
    std::string ResultMachine;
    int Number = 0;
    float X = 0, Y = 0, Alpha = 1, Detail = 1;
    float TargetX = 0, TargetY = 0, TargetAlpha = 1, TargetDetail = 1;
    int Round = 0;
    std::uint8_t State = gsWaiting;
    TGameItem* NextGame = nullptr;
    TGameItem* LoserGame = nullptr;
    TGame* Tournament = nullptr;
    bool ReducedScore = false;
    bool Final = false;
    float QueueKey = 0;
    std::string PlaceText, PlaceName, PlaceLabel;
    int Duration = 0;
    int Kind = gkNormal;
    std::string Caption;
    PPlayerItem Winner = nullptr;
    PPlayerItem Loser = nullptr;

    // Bookkeeping derived from the links (never stored): the position of the round record
    // that owns the match, and how many matches feed it and how many of those are finished.
    // A match is ready to be played once every feeder is finished.
    int RoundIndex = 0;
    int Feeders = 0;
    int FeedersDone = 0;
    // The kind and round a standings card took over from the match (never stored; -1 while the
    // match is no card), so a corrected ending can give the bracket back before ranking again.
    int KindBeforeCard = -1;
    int RoundBeforeCard = 0;

    bool isReady() const { return FeedersDone >= Feeders; }
    bool hasBothSides() const { return Player1 && Player2; }
};
using PGameItem = TGameItem*;

// One column of a bracket.
struct TRoundItem {
    int Number = 0;
    std::vector<std::unique_ptr<TGameItem>> Games;
};

// Captions of the special matches.
inline constexpr const char* kCaptionFinal = "FINALE";
inline constexpr const char* kCaptionSemiFinal = "\xBD FINALE";     // "½ FINALE" in Windows-1252
inline constexpr const char* kCaptionQuarterFinal = "\xBC FINALE";  // "¼ FINALE" in Windows-1252
inline constexpr const char* kCaptionSecondChance = "Second Chance";
inline constexpr const char* kCaptionThirdPlace = "3. Place";

// Match box size in tree units; used for spacing and hit-testing.
inline constexpr int kBoxWidth = 190;
inline constexpr int kBoxHeight = 70;

}  // namespace rz
