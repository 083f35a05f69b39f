#pragma once

#include <functional>
#include <string>

#include "engine/model.h"

namespace rz {

class TGame;

// The dialogs the main screen's flows open, behind an interface so that the flows can be
// tested with scripted answers.
class FlowDialogs {
public:
    virtual ~FlowDialogs() = default;
    // The text prompt in password mode; false when cancelled. `entered` receives the text.
    virtual bool PromptPassword(const std::string& prompt, std::string& entered) = 0;
    // A yes/no question; true for Yes.
    virtual bool AskYesNo(const std::string& caption, const std::string& message, const std::string& description) = 0;
    // A yes/no question whose Yes throws something away: No answers Enter. True for Yes.
    virtual bool AskYesNoDefaultNo(const std::string& caption, const std::string& message,
                                   const std::string& description) {
        return AskYesNo(caption, message, description);
    }
    // A message with an OK button.
    virtual void Message(const std::string& caption, const std::string& message, const std::string& description = {}) = 0;
};

// What the main screen's presses and keys start in other layers. Each hook is optional; an
// unset hook means the flow is not available yet and the press does nothing more.
struct OperatorFlowHooks {
    std::function<void()> newTournament;              // after its password check
    std::function<void()> settings;                   // after its password check
    std::function<bool(int entry)> addPlayers;        // tournament menu entries 1, 2, 3; false: impossible
    std::function<void()> addPlayersAlone;            // Ctrl+Alt+O
    std::function<void()> resetStatistics;            // Ctrl+Alt+R
    std::function<void(const char* sex)> loadRanking; // "m" or "w"
    std::function<void(PGameItem)> stampLastGame;     // a result is about to be entered
    std::function<void(PGameItem)> correctResult;     // a long press on a finished match
    // A line of the evening's journal for a whole tournament ("deletion", ...).
    std::function<void(const TGame&, const char* action)> journalTournament;
    // A ladder button: clears the marks and gives up a pending best-of game not yet played.
    std::function<void()> resetBestMarks;
    std::function<void(int mode)> setBestViewMode;    // 0 men, 1 women
    // The best-of view in ladder mode: the challenge selection at a tree point; true when a
    // cell was hit. Also the guest challenger and the best-of result on a machine row.
    std::function<bool(int x, int y)> challengeSelection;
    std::function<bool()> challengeAllowed;           // a pending best-of game has Allowed set
    std::function<bool()> hasPendingBestOf;
    std::function<void()> guestChallenge;
    std::function<void(int side)> bestOfResult;
    std::function<void()> close;                      // closes the main window
};

}  // namespace rz
