/*
 * Drives LiveFeed with a small source made of a change counter and a state builder that also
 * reports the state's revision. The test checks that the feed builds a new state only after the
 * counter moves. It pushes a state to an open event stream only when its revision differs. Apply
 * with {enabled, port, address} starts the server, moves it to another port, stops it, or refuses
 * a busy port or a non-numeric address.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>

#include "web/live_feed.h"
#include "web_client.h"

namespace rz {
namespace {

// A program stand-in: a change counter and a state with a revision.
struct FakeProgram {
    // The feed polls this counter. builds counts how often the feed asked for a whole state, which
    // is how the test tells a poll from a rebuild.
    std::uint64_t changes = 0;
    std::uint64_t revision = 1;
    std::string text = "a";
    int builds = 0;

    // The first function answers the change count. The second builds the JSON text and returns its
    // revision through the reference, e.g. revision 1 and text "a" give {"revision":1,"text":"a"}.
    LiveFeed::Source source() {
        return {[this] { return changes; },
                [this](std::uint64_t& r) {
                    ++builds;
                    r = revision;
                    return R"({"revision":)" + std::to_string(revision) + R"(,"text":")" + text + R"("})";
                }};
    }
};

// The feed's poll timer and the server's sockets only advance while events are processed, so
// waiting is done by spinning the event loop rather than by sleeping.
void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(LiveFeed, AChangeIsPushedAndTheSettingsMoveOrStopTheServer) {
    test::EnsureApplication();
    FakeProgram program;
    LiveFeed feed(program.source());
    QString error;
    // Port 0 lets the system choose, and Port() reads back the port actually opened.
    ASSERT_TRUE(feed.Apply({true, 0, "127.0.0.1"}, &error)) << error.toStdString();
    ASSERT_TRUE(feed.Running());
    const quint16 port = feed.Port();

    QTcpSocket stream;
    stream.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(stream.waitForConnected(2000));
    stream.write("GET /api/events HTTP/1.1\r\n\r\n");
    QByteArray received;
    test::ReadUntil(stream, received, R"("text":"a")");
    ASSERT_TRUE(received.contains(R"("text":"a")"));

    // Polls without a change build nothing; a save with the same revision builds but pushes nothing.
    const int builds = program.builds;
    // After three poll periods with no change, the build count is unchanged. A change with the old
    // revision costs one build, and published stays at 1, which is the initial state.
    spin(3 * LiveFeed::kPollMs);
    EXPECT_EQ(program.builds, builds);
    program.changes++;
    program.text = "same revision";
    spin(2 * LiveFeed::kPollMs);
    EXPECT_EQ(program.builds, builds + 1);
    EXPECT_EQ(feed.Server()->Counters().published.load(), 1u);

    program.changes++;
    program.revision = 2;
    program.text = "b";
    QElapsedTimer took;
    took.start();
    // The socket here has no event loop of its own, so the loop interleaves event processing,
    // short waits and readAll until "b" arrives or 3 s pass.
    while (!received.contains(R"("text":"b")") && took.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        stream.waitForReadyRead(5);
        received += stream.readAll();
    }
    EXPECT_TRUE(received.contains(R"("text":"b")"));

    // Moved to another port: the old one is closed; switched off: nothing listens.
    QTcpServer probe;
    // The probe listens on a free port and closes it at once, so the feed can move there.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 other = probe.serverPort();
    probe.close();
    ASSERT_TRUE(feed.Apply({true, other, "127.0.0.1"}, &error)) << error.toStdString();
    EXPECT_EQ(feed.Port(), other);
    EXPECT_EQ(test::StatusOf(test::Get(other, "/api/state")), "200");
    // Get on a port nothing listens on yields an empty answer, which is how the closed old port
    // shows.
    EXPECT_TRUE(test::Get(port, "/api/state").isEmpty());
    ASSERT_TRUE(feed.Apply({false, other, "127.0.0.1"}));
    EXPECT_FALSE(feed.Running());
    EXPECT_TRUE(test::Get(other, "/api/state").isEmpty());

    // A port that cannot be opened and an address that is none are reported, not fatal.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(feed.Apply({true, holder.serverPort(), "127.0.0.1"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(feed.Running());
    // A host name in place of a numeric address makes Apply fail, and the feed stays stopped.
    EXPECT_FALSE(feed.Apply({true, 8080, "venue.local"}, &error));
    EXPECT_FALSE(feed.Running());
}

}  // namespace
}  // namespace rz
