// The live view under load, against the loopback address only: the real main window with its
// frame loop draws three running double-knockout tournaments on four machines, and a result is
// entered on a machine row every two seconds, first with nobody connected to the live view, then
// with 200 clients connected (190 event streams and ten request clients fetching /api/state 50
// times a second together). It reports the frames drawn per second of both phases, and whether
// every event stream received every published state (no update missed). Bounded: it stops by itself after the idle and load phases
// (a watchdog ends it should anything hang).
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/h-set/bench/bench_frame_live_load [LOAD_SECONDS] [IDLE_SECONDS]
//
// Run from a build folder that holds the staged system/ (language files, graphics package).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/live_view.h"
#include "app/main_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 200;
constexpr int kRequestClients = 10;  // each fetching /api/state five times a second
constexpr int kStreams = kClients - kRequestClients;
constexpr int kRequestsPerSecond = 50;

class NoDialogs final : public rz::FlowDialogs {
public:
    bool PromptPassword(const std::string&, std::string&) override { return false; }
    bool AskYesNo(const std::string&, const std::string&, const std::string&) override { return false; }
    void Message(const std::string&, const std::string&, const std::string&) override {}
};

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

bool SendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            return false;
        }
    }
    return true;
}

// One event stream: every "id:" line it received, in order.
struct Stream {
    int fd = -1;
    std::string pending;
    std::vector<std::uint64_t> ids;
    bool closed = false;
};

struct Request {
    int fd = -1;
    Clock::time_point sent;
    std::string answer;
};

struct ClientReport {
    std::vector<Stream> streams;
    long requestsSent = 0;
    long requestsSkipped = 0;  // turns that found every request client still waiting for its answer
    double requestSeconds = 0;  // from the first request turn (after the streams connected) to the end
    long answered200 = 0;
    long answeredOther = 0;
    long failed = 0;
    std::vector<double> latenciesMs;
    int streamsOpened = 0;
};

// Takes the complete lines of a stream's bytes and notes each event id.
void TakeLines(Stream& s) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.pending.find('\n', start);
        if (end == std::string::npos) break;
        const std::string_view line(s.pending.data() + start, end - start);
        if (line.substr(0, 4) == "id: ") s.ids.push_back(std::strtoull(std::string(line.substr(4)).c_str(), nullptr, 10));
        start = end + 1;
    }
    s.pending.erase(0, start);
}

// The clients, on a thread of their own: the event streams stay open for the whole run, the
// request clients fetch the state at the given rate; everything stops at `until`.
void RunClients(int port, Clock::time_point until, const std::atomic<bool>& stop, ClientReport& report) {
    report.streams.resize(kStreams);
    for (Stream& s : report.streams) {
        s.fd = ConnectLoopback(port);
        if (s.fd < 0 || !SendAll(s.fd, "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) {
            s.closed = true;
            continue;
        }
        ++report.streamsOpened;
    }
    std::vector<Request> requests;
    const auto interval = std::chrono::microseconds(1000000 / kRequestsPerSecond);
    auto nextRequest = Clock::now();
    const auto firstRequest = nextRequest;
    std::vector<char> buffer(1 << 16);
    while (Clock::now() < until && !stop.load()) {
        // Each request client sends one every 200 ms in turn: 50 a second together.
        while (Clock::now() >= nextRequest) {
            nextRequest += interval;
            if (static_cast<int>(requests.size()) >= kRequestClients) {
                ++report.requestsSkipped;  // every request client busy
                continue;
            }
            Request r;
            r.fd = ConnectLoopback(port);
            r.sent = Clock::now();
            ++report.requestsSent;
            if (r.fd < 0 || !SendAll(r.fd, "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) {
                if (r.fd >= 0) ::close(r.fd);
                ++report.failed;
                continue;
            }
            requests.push_back(std::move(r));
        }
        std::vector<pollfd> fds;
        for (const Stream& s : report.streams)
            if (!s.closed) fds.push_back({s.fd, POLLIN, 0});
        for (const Request& r : requests) fds.push_back({r.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 5);
        for (Stream& s : report.streams) {
            if (s.closed) continue;
            for (;;) {
                const ssize_t n = ::recv(s.fd, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    s.pending.append(buffer.data(), static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) s.closed = true;
                break;
            }
            TakeLines(s);
        }
        for (auto it = requests.begin(); it != requests.end();) {
            bool done = false;
            for (;;) {
                const ssize_t n = ::recv(it->fd, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    it->answer.append(buffer.data(), static_cast<std::size_t>(n));
                    continue;
                }
                done = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                break;
            }
            if (!done) {
                ++it;
                continue;
            }
            ::close(it->fd);
            if (it->answer.rfind("HTTP/1.1 200", 0) == 0) {
                ++report.answered200;
                report.latenciesMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - it->sent).count());
            } else {
                ++report.answeredOther;
            }
            it = requests.erase(it);
        }
    }
    report.requestSeconds = std::chrono::duration<double>(Clock::now() - firstRequest).count();
    for (Request& r : requests) ::close(r.fd);
    // The streams are read to the end of what was sent, then closed.
    const auto drainUntil = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < drainUntil) {
        for (Stream& s : report.streams) {
            if (s.closed) continue;
            const ssize_t n = ::recv(s.fd, buffer.data(), buffer.size(), 0);
            if (n > 0) s.pending.append(buffer.data(), static_cast<std::size_t>(n));
            TakeLines(s);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (Stream& s : report.streams)
        if (s.fd >= 0) ::close(s.fd);
}

// Runs the program's event loop (and with it the frame loop) for `ms`.
void Run(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int loadSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    // Whatever happens, the benchmark ends.
    std::thread watchdog([limit = idleSeconds + loadSeconds + 60] {
        std::this_thread::sleep_for(std::chrono::seconds(limit));
        std::fprintf(stderr, "live load: watchdog ended the run after %d s\n", limit);
        std::_Exit(2);
    });
    watchdog.detach();

    const fs::path build = fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path();
    const fs::path folder = fs::temp_directory_path() / ("rizazive-live-load-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "system/var");
    fs::create_directories(folder / "database");
    std::error_code ec;
    fs::copy(build / "system", folder / "system", fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (!fs::exists(folder / "system/dat/dart.c3o")) {
        std::fprintf(stderr, "live load: no graphics package below %s\n", build.string().c_str());
        return 1;
    }

    int code = 0;
    {
        rz::Tdata::Options options;
        options.programFolder = folder.string();
        options.machines = [] {
            std::vector<rz::MachineRecord> list;
            for (int i = 0; i < 4; ++i) list.push_back({"Ger\xE4t " + std::to_string(i + 1), 0x804020u, 0xFFFFFF});
            return list;
        };
        rz::CommandLine line;
        line.window = true;
        rz::TfrmMain main(line, options);
        NoDialogs dialogs;
        main.setDialogs(&dialogs);
        if (!main.Show()) return 1;
        rz::Tdata& d = main.data();
        for (int t = 0; t < 3; ++t) {
            rz::TGame& g = d.engine->AppendGame();
            g.FName = "Turnier " + std::to_string(t + 1);
            g.FDoubleKO = true;
            for (int m = 0; m < 4; ++m) g.FMachines.push_back(m);
            for (int i = 1; i <= 32; ++i) g.AddPlayer(t * 100 + i, "Spieler " + std::to_string(t * 100 + i));
        }
        d.engine->StartGames();
        d.engine->DistributeGames();
        d.engine->FShowGame = 0;
        d.SaveState(false);

        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        d.settings.webUse = true;
        d.settings.webPort = port;
        d.settings.webAddress = "127.0.0.1";
        if (!main.liveView().ApplySettings()) {
            std::fprintf(stderr, "live load: the live view cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        const rz::LiveServerCounters& counters = main.liveView().Feed().Server()->Counters();

        // One phase: a result entered every two seconds, frames counted.
        int machine = 0;
        int results = 0;
        auto phase = [&](int seconds) {
            const long start = main.surface().frameCount();
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < seconds * 1000) {
                Run(2000);
                // A touch on the left half of a machine row: its match is won by the first player.
                for (int tries = 0; tries < 4; ++tries) {
                    const std::uint64_t before = d.ChangeCount();
                    main.input().PointerDown(100, 36 * machine + 10);
                    main.input().PointerUp();
                    machine = (machine + 1) % 4;
                    if (d.ChangeCount() != before) {
                        ++results;
                        break;
                    }
                }
            }
            return static_cast<double>(main.surface().frameCount() - start) / (static_cast<double>(clock.elapsed()) / 1000.0);
        };

        Run(3000);  // settle
        // At rest: the same results, the live view on, nobody connected.
        const double idleFps = phase(idleSeconds);

        ClientReport report;
        std::atomic<bool> stop{false};
        const auto until = Clock::now() + std::chrono::seconds(loadSeconds) + std::chrono::milliseconds(1500);
        std::thread clients(RunClients, port, until, std::cref(stop), std::ref(report));
        Run(1500);  // the streams connect
        const std::uint64_t publishedBefore = counters.published.load();
        const int resultsBefore = results;
        const double loadFps = phase(loadSeconds);
        // Counted once the load has run: the server accepts the streams while the frame loop
        // draws, so a count taken early still misses some.
        const int connected = counters.open.load();
        results -= resultsBefore;
        Run(1500);  // the last result reaches the streams
        const std::uint64_t published = counters.published.load();
        stop = true;
        clients.join();

        // Every stream must hold every state published after it opened, without a gap.
        int complete = 0;
        int gaps = 0;
        std::size_t fewest = SIZE_MAX;
        for (const Stream& s : report.streams) {
            if (s.ids.empty()) continue;
            bool whole = s.ids.back() == published;
            for (std::size_t i = 1; i < s.ids.size(); ++i)
                if (s.ids[i] != s.ids[i - 1] + 1) {
                    whole = false;
                    ++gaps;
                }
            complete += whole ? 1 : 0;
            fewest = std::min(fewest, s.ids.size());
        }
        const double change = idleFps > 0 ? 100.0 * (loadFps - idleFps) / idleFps : 0;
        std::printf("live load on 127.0.0.1:%d, %d s without clients, %d s under load, a result every 2 s in both\n", port,
                    idleSeconds, loadSeconds);
        std::printf("  frames drawn per second: idle %.1f, under load %.1f (%+.1f %%)\n", idleFps, loadFps, change);
        std::printf("  clients: %d event streams and %d request clients; %d connections open at the end of the load, refused %llu, dropped %llu\n",
                    report.streamsOpened, kRequestClients,
                    connected, static_cast<unsigned long long>(counters.refused.load()),
                    static_cast<unsigned long long>(counters.dropped.load()));
        std::printf("  requests: %ld sent (%.1f a second), %ld skipped (every request client busy), %ld answered 200, "
                    "%ld other, %ld failed; latency median %.1f ms, 99th percentile %.1f ms\n",
                    report.requestsSent, static_cast<double>(report.requestsSent) / std::max(report.requestSeconds, 1e-9),
                    report.requestsSkipped, report.answered200,
                    report.answeredOther, report.failed, Median(report.latenciesMs), Percentile(report.latenciesMs, 0.99));
        std::printf("  results entered: %d; states published during the load: %llu; pushed events: %llu\n", results,
                    static_cast<unsigned long long>(published - publishedBefore),
                    static_cast<unsigned long long>(counters.pushed.load()));
        std::printf("  event streams with every state up to the last (%llu): %d of %d; gaps: %d; fewest events on a stream: %zu\n",
                    static_cast<unsigned long long>(published), complete, report.streamsOpened, gaps,
                    fewest == SIZE_MAX ? std::size_t{0} : fewest);
        if (complete != report.streamsOpened || report.streamsOpened != kStreams || gaps != 0) code = 3;
    }
    fs::remove_all(folder, ec);
    return code;
}
