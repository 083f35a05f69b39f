/*
 * Exercises LiveServer over real loopback sockets: the page and the state, 404 for other paths,
 * 405 with an Allow header for methods other than GET, 400 and 431 for broken and oversized heads,
 * and heads that arrive in pieces. The server drops clients that send too slowly or stop reading a
 * stream. It pushes every published state to all open event streams, answers 503 past the
 * connection limit, and reports a busy port on Start. Each test uses the fixture's server, started
 * with start() before any request.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <vector>

#include "web/live_server.h"
#include "web_client.h"

namespace rz {
namespace {

using test::BodyOf;
using test::Exchange;
using test::Get;
using test::ReadUntil;
using test::StatusOf;

class LiveServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureApplication(); }
    // Whatever options are passed, start() forces the loopback address and port 0, then reads back
    // the real port. The test stops at once if Start fails.
    void start(LiveServer::Options options = {}) {
        options.address = QHostAddress::LocalHost;
        options.port = 0;
        QString error;
        ASSERT_TRUE(server.Start(options, &error)) << error.toStdString();
        port = server.Port();
        ASSERT_NE(port, 0);
    }

    LiveServer server;
    quint16 port = 0;
};

TEST_F(LiveServerTest, AnswersThePageTheStateAndNothingElse) {
    // A state published before Start is kept and served once the server listens.
    server.Publish(R"({"revision":7})");
    start();
    const QByteArray page = Get(port, "/");
    EXPECT_EQ(StatusOf(page), "200");
    EXPECT_TRUE(page.contains("Content-Type: text/html; charset=utf-8"));
    EXPECT_TRUE(page.contains("EventSource(\"/api/events\")"));
    // Nothing from elsewhere: no address of another host anywhere in the page.
    EXPECT_FALSE(BodyOf(page).contains("http://"));
    EXPECT_FALSE(BodyOf(page).contains("https://"));
    const QByteArray state = Get(port, "/api/state?x=1");
    EXPECT_EQ(StatusOf(state), "200");
    EXPECT_TRUE(state.contains("Content-Type: application/json"));
    EXPECT_EQ(BodyOf(state), R"({"revision":7})");
    // A path is not normalised, so "/../api/state" is a 404 and does not reach the state.
    EXPECT_EQ(StatusOf(Get(port, "/etc/passwd")), "404");
    EXPECT_EQ(StatusOf(Get(port, "/../api/state")), "404");
}

TEST_F(LiveServerTest, OnlyGetIsAnswered) {
    start();
    // Lowercase "get" is a valid head for the parser, but the server answers only exact "GET", so
    // it too gets 405.
    for (const char* method : {"POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "CONNECT", "get"}) {
        const QByteArray answer =
            Exchange(port, QByteArray(method) + " /api/state HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}");
        EXPECT_EQ(StatusOf(answer), "405") << method;
        EXPECT_TRUE(answer.contains("Allow: GET\r\n")) << method;
    }
}

TEST_F(LiveServerTest, BrokenAndOversizedRequestsAreRefusedAndTheServerGoesOn) {
    start();
    // A 9000-byte header line and 20000 bytes without a line end both give 431. A bad version, an
    // empty head, binary bytes, a control byte in the path and a header without a colon give 400.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n", "431"},
        {QByteArray(20000, 'A'), "431"},
        {"GET / HTTP/9.9\r\n\r\n", "400"},
        {"\r\n\r\n", "400"},
        {QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), "400"},
        {"GET /\x01 HTTP/1.1\r\n\r\n", "400"},
        {"GET / HTTP/1.1\r\nno header\r\n\r\n", "400"},
    };
    for (const auto& [request, status] : cases) {
        EXPECT_EQ(StatusOf(Exchange(port, request)), status) << request.left(40).toStdString();
        // After each refusal a normal request must still get 200, proving one bad client does not
        // stop the server.
        EXPECT_EQ(StatusOf(Get(port, "/api/state")), "200");
    }
    // A request sent in pieces is read as one.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(socket.waitForConnected(2000));
    QByteArray answer;
    // The 30 ms pauses make the pieces arrive as separate reads. With nothing published the state
    // body is "{}", which ReadUntil waits for.
    for (const char* piece : {"GE", "T /api/st", "ate HTTP/1.1\r", "\n\r\n"}) {
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        QThread::msleep(30);
    }
    ReadUntil(socket, answer, "{}");
    EXPECT_EQ(StatusOf(answer), "200");

    // A body sent after the head gets no second answer.
    QTcpSocket poster;
    poster.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(poster.waitForConnected(2000));
    // The announced 4-byte body is followed by bytes that look like a second request. The server
    // answers the POST with 405 and does not read anything after it as a new request, so exactly
    // one status line comes back.
    poster.write("POST /api/state HTTP/1.1\r\nContent-Length: 4\r\n\r\n");
    poster.waitForBytesWritten(1000);
    QThread::msleep(30);
    poster.write("GET / HTTP/1.1\r\n\r\n");
    QByteArray posted;
    // "only GET\n" is the end of the 405 body. The socket is then read until the server closes it,
    // so a late second answer would be caught.
    ReadUntil(poster, posted, "only GET\n");
    poster.waitForDisconnected(1000);
    posted += poster.readAll();
    EXPECT_EQ(StatusOf(posted), "405");
    EXPECT_EQ(posted.count("HTTP/1.1"), 1);
}

TEST_F(LiveServerTest, ASlowClientIsDropped) {
    LiveServer::Options options;
    // With a 300 ms request timeout, a head left unfinished is closed within the 3 s wait and
    // counted once as dropped.
    options.requestTimeoutMs = 300;
    start(options);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("GET / HTTP/1.1\r\nHost: ");
    socket.waitForBytesWritten(1000);
    EXPECT_TRUE(socket.waitForDisconnected(3000));
    EXPECT_EQ(server.Counters().dropped.load(), 1u);
    EXPECT_EQ(StatusOf(Get(port, "/")), "200");
}

TEST_F(LiveServerTest, AStreamThatIsNotReadIsDropped) {
    LiveServer::Options options;
    // The reader never reads after the stream's head, so its unsent data grows. 1 MiB states
    // published every 50 ms soon exceed the 64 KiB backlog on top of what the kernel buffers, and
    // the server drops the stream.
    options.maxBacklogBytes = 64 * 1024;
    start(options);
    QTcpSocket reader;
    reader.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(reader.waitForConnected(2000));
    reader.write("GET /api/events HTTP/1.1\r\n\r\n");
    QByteArray head;
    ASSERT_TRUE(ReadUntil(reader, head, "\n\n").startsWith("HTTP/1.1 200"));
    // The client stops reading; states keep coming until more than the kernel holds piles up.
    const QByteArray big(1 << 20, 'x');
    QElapsedTimer waited;
    waited.start();
    while (server.Counters().dropped.load() == 0 && waited.elapsed() < 10000) {
        server.Publish("\"" + big + "\"");
        QThread::msleep(50);
    }
    EXPECT_EQ(server.Counters().dropped.load(), 1u);
    // The server's thread counts the drop first and lets go of the stream right after.
    waited.restart();
    while (server.Counters().streams.load() != 0 && waited.elapsed() < 3000) QThread::msleep(10);
    EXPECT_EQ(server.Counters().streams.load(), 0);
    EXPECT_EQ(StatusOf(Get(port, "/")), "200");
}

// Each new stream first gets the current state as an event. A published state with a line break is
// sent as one event with one "data: " line per text line and an id line, and /api/state returns
// the text unchanged.
TEST_F(LiveServerTest, EveryOpenStreamReceivesEachNewState) {
    server.Publish(R"({"revision":1})");
    start();
    std::vector<std::unique_ptr<QTcpSocket>> streams;
    std::vector<QByteArray> received(3);
    for (int i = 0; i < 3; ++i) {
        streams.push_back(std::make_unique<QTcpSocket>());
        streams.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(streams.back()->waitForConnected(2000));
        streams.back()->write("GET /api/events HTTP/1.1\r\nAccept: text/event-stream\r\n\r\n");
        ReadUntil(*streams.back(), received[static_cast<std::size_t>(i)], "data: {\"revision\":1}\n\n");
        EXPECT_TRUE(received[static_cast<std::size_t>(i)].startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream"));
    }
    server.Publish("{\"revision\":2,\n\"two\":\"lines\"}");
    for (std::size_t i = 0; i < streams.size(); ++i)
        EXPECT_TRUE(ReadUntil(*streams[i], received[i], "data: {\"revision\":2,\ndata: \"two\":\"lines\"}\n\n")
                        .contains("id: 2\n"));
    EXPECT_EQ(server.Counters().streams.load(), 3);
    EXPECT_EQ(BodyOf(Get(port, "/api/state")), "{\"revision\":2,\n\"two\":\"lines\"}");
}

TEST_F(LiveServerTest, TheConnectionAfterTheLimitIsRefused) {
    start();
    std::vector<std::unique_ptr<QTcpSocket>> streams;
    // 200 stream connections are all accepted and stay open. The next connection is refused with
    // 503 and counted once in refused.
    for (int i = 0; i < 200; ++i) {
        streams.push_back(std::make_unique<QTcpSocket>());
        streams.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(streams.back()->waitForConnected(2000)) << i;
        streams.back()->write("GET /api/events HTTP/1.1\r\n\r\n");
        QByteArray head;
        ASSERT_TRUE(ReadUntil(*streams.back(), head, "\n\n").startsWith("HTTP/1.1 200")) << i;
    }
    EXPECT_EQ(server.Counters().open.load(), 200);
    const QByteArray refused = Get(port, "/api/state");
    EXPECT_EQ(StatusOf(refused), "503");
    EXPECT_EQ(server.Counters().refused.load(), 1u);
    // A place that comes free is taken again.
    streams.front()->abort();
    QElapsedTimer waited;
    waited.start();
    while (server.Counters().open.load() > 199 && waited.elapsed() < 2000) QThread::msleep(10);
    EXPECT_EQ(StatusOf(Get(port, "/api/state")), "200");
}

TEST_F(LiveServerTest, StoppedNothingListensAndABusyPortIsReported) {
    start();
    server.Stop();
    EXPECT_FALSE(server.Running());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // After Stop, connecting to the old port fails within 1 s.
    EXPECT_FALSE(socket.waitForConnected(1000));

    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    LiveServer::Options options;
    options.address = QHostAddress::LocalHost;
    options.port = holder.serverPort();
    QString error;
    // A port already held by another listener makes Start return false with a non-empty error, and
    // the server stays stopped.
    EXPECT_FALSE(server.Start(options, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(server.Running());
}

}  // namespace
}  // namespace rz
