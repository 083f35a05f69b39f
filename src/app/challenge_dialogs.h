#pragma once

#include <string>
#include <vector>

#include "dialogs/properties_rules.h"

namespace rz {

class DialogHost;
class Tdata;

// The answer of the challenge dialog for a pair without a recorded challenge.
enum class ChallengeAnswer { Cancel, BothPresent, SendRequest };

// One opening of the challenge request list: the players offered, in contact-table order.
// `guest`: the choice of a guest challenger (its own caption and button texts).
struct ChallengeRequestChoice {
    bool guest = false;
    std::vector<TExtInfo> entries;
};

// The dialogs of the ladder's challenges, behind an interface so that the flows can be tested
// with scripted answers. Names are Windows-1252 bytes.
class ChallengeDialogs {
public:
    virtual ~ChallengeDialogs() = default;
    // TfrmHerausforderung for a pair picked on the ladder.
    virtual ChallengeAnswer AskChallenge(const std::string& challenger, const std::string& challenged) = 0;
    // TfrmChallengeMsg; true on "Spiel annehmen" with the chosen contact number.
    virtual bool ChooseRequester(const ChallengeRequestChoice& choice, int& chosen) = 0;
    // The question whether a recorded challenge is played now (language texts 67, 68, 69).
    virtual bool AskPlayRecorded(const std::string& caption, const std::string& message,
                                 const std::string& description) = 0;
};

// The real dialogs over the main screen, thumbnails from the contact database.
class QtChallengeDialogs final : public ChallengeDialogs {
public:
    QtChallengeDialogs(Tdata& data, DialogHost& host) : d_(data), host_(host) {}
    ChallengeAnswer AskChallenge(const std::string& challenger, const std::string& challenged) override;
    bool ChooseRequester(const ChallengeRequestChoice& choice, int& chosen) override;
    bool AskPlayRecorded(const std::string& caption, const std::string& message,
                         const std::string& description) override;

private:
    Tdata& d_;
    DialogHost& host_;
};

}  // namespace rz
