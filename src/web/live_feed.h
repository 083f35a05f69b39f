#pragma once

#include <QObject>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "web/live_server.h"

namespace rz {

// Where the live view listens, as the settings say.
struct LiveFeedSettings {
    bool use = false;
    int port = 8080;
    std::string address = "0.0.0.0";

    friend bool operator==(const LiveFeedSettings&, const LiveFeedSettings&) = default;
};

// Keeps the live view's server in step with the program, on the GUI thread: starts, stops or
// moves it when the settings change, and hands it a new state whenever the program's state
// changed (its change count polled every 200 ms, so a result reaches the open pages well within
// a second; the state itself looked at every second) and every 15 s for the waiting times. The state is built by the caller (it owns the engine);
// the server's thread never touches it.
class LiveFeed : public QObject {
    Q_OBJECT
public:
    struct Source {
        // Counts up with every change of the program's state (Tdata::ChangeCount).
        std::function<std::uint64_t()> changeCount;
        // Builds the state as UTF-8 JSON and says through `revision` whether its content
        // differs from the last one (a new revision number when it does).
        std::function<std::string(std::uint64_t& revision)> build;
    };

    explicit LiveFeed(Source source, QObject* parent = nullptr);
    ~LiveFeed() override;

    // Applies the settings: starts, stops or moves the server (nothing happens when they did not
    // change and the server runs as they say). False with the reason in `error` when the address
    // or port cannot be opened; the server then stays off until the next Apply.
    bool Apply(const LiveFeedSettings& settings, QString* error = nullptr);
    bool Running() const { return server_ && server_->Running(); }
    quint16 Port() const { return server_ ? server_->Port() : 0; }
    // Builds the state now and publishes it when its revision changed, or `always`.
    void Refresh(bool always = false);

    const LiveServer* Server() const { return server_.get(); }

    static constexpr int kPollMs = 200;
    static constexpr int kLookMs = 1000;
    static constexpr int kRepublishMs = 15000;

private:
    void Poll();

    Source source_;
    std::unique_ptr<LiveServer> server_;
    LiveFeedSettings applied_;
    QTimer poll_;
    std::uint64_t seenChanges_ = 0;
    std::uint64_t publishedRevision_ = 0;
    bool published_ = false;
    qint64 lastBuildMs_ = 0;
    qint64 lastPublishMs_ = 0;
    QElapsedTimer sinceStart_;
};

}  // namespace rz
