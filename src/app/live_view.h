#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "live/live_state.h"
#include "web/live_feed.h"

namespace rz {

class Tdata;

// The program's live view for phones and second screens: the live feed, fed on the GUI thread
// with the state of Tdata's engine, and started, moved or stopped as the settings say.
class LiveView {
public:
    explicit LiveView(Tdata& data);

    // Brings the server in line with the settings (webUse, webPort, webAddress). A port or
    // address that cannot be opened is told to the operator through Tdata::notices (numbered
    // text 164) and returns false; the program runs on without the live view.
    bool ApplySettings();

    LiveFeed& Feed() { return *feed_; }
    // How the live state is built: the program's language, its currency sign and the captions
    // of the special matches as the main screen shows them.
    LiveOptions CurrentOptions() const;

    static constexpr int kTextCannotListen = 164;

private:
    Tdata& d_;
    LiveTracker tracker_;
    std::string currencySymbol_;
    std::map<std::string, std::string, std::less<>> captions_;
    std::unique_ptr<LiveFeed> feed_;
};

}  // namespace rz
