#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>

namespace rz {

class LiveServerWorker;

// What the live view's server counts, readable from any thread (the load benchmark and the
// tests read them).
struct LiveServerCounters {
    std::atomic<int> open{0};                  // connections open now (requests and event streams)
    std::atomic<int> streams{0};               // event streams open now
    std::atomic<std::uint64_t> answered{0};    // requests answered (any status, streams included)
    std::atomic<std::uint64_t> refused{0};     // connections refused because the limit was reached
    std::atomic<std::uint64_t> dropped{0};     // slow clients dropped
    std::atomic<std::uint64_t> published{0};   // states taken over from Publish
    std::atomic<std::uint64_t> pushed{0};      // state events written to event streams
};

// The live view's web server: answers GET "/" (the page), "/api/state" (the newest state as
// JSON) and "/api/events" (server-sent events: the state now and each new one). It runs on a
// thread of its own, so the frame loop never waits for a client; the GUI thread only hands it
// the newest state.
//
// Safety: only GET is answered (anything else 405), a request head over 8 KB gets 431, a
// malformed one 400, at most `maxConnections` connections are open (the next one gets 503),
// a client that has not sent its request head within `requestTimeoutMs` is dropped, and so is an
// event stream whose client reads so slowly that `maxBacklogBytes` pile up. Every answer closes
// its connection, except an event stream.
class LiveServer {
public:
    struct Options {
        QHostAddress address = QHostAddress::AnyIPv4;
        quint16 port = 8080;  // 0: any free port (tests)
        int maxConnections = 200;
        int requestTimeoutMs = 5000;
        qint64 maxBacklogBytes = 1 << 20;
        int keepAliveMs = 15000;  // a comment line on idle event streams, so proxies keep them open
    };

    LiveServer();
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    // Starts listening (stopping first when running). False with the reason in `error` when the
    // address or port cannot be opened; nothing then listens.
    bool Start(const Options& options, QString* error = nullptr);
    // Closes the listening socket and every connection; nothing listens afterwards.
    void Stop();
    bool Running() const { return running_; }
    // The port listened on (the chosen one when the options said 0); 0 when stopped.
    quint16 Port() const { return port_; }

    // The newest state (UTF-8 JSON): /api/state answers it from now on and every open event
    // stream receives it. Call from the GUI thread; returns at once.
    void Publish(const QByteArray& json);

    const LiveServerCounters& Counters() const { return counters_; }

private:
    QThread thread_;
    LiveServerWorker* worker_ = nullptr;
    LiveServerCounters counters_;
    bool running_ = false;
    quint16 port_ = 0;
};

}  // namespace rz
