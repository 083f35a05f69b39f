#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

// A blocking client for the tests: the server runs on its own thread, so the test thread may wait.
namespace rz::test {

// One application object for the whole test program (the server's thread and the feed's timer
// need it).
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_web";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Sends `request` to 127.0.0.1:`port` and returns everything until the server closes (at most
// `timeoutMs`).
inline QByteArray Exchange(quint16 port, const QByteArray& request, int timeoutMs = 3000) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(timeoutMs)) return {};
    socket.write(request);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (socket.waitForReadyRead(100)) answer += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState) break;
    }
    answer += socket.readAll();
    return answer;
}

inline QByteArray Get(quint16 port, const char* path) {
    return Exchange(port, QByteArray("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// The status line's code ("200"), empty when nothing came.
inline QByteArray StatusOf(const QByteArray& answer) { return answer.mid(9, 3); }

inline QByteArray BodyOf(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

// Reads from an event stream until `needle` arrived (at most `timeoutMs`); everything read so far.
inline QByteArray ReadUntil(QTcpSocket& socket, QByteArray& received, const QByteArray& needle, int timeoutMs = 2000) {
    QElapsedTimer waited;
    waited.start();
    while (!received.contains(needle) && waited.elapsed() < timeoutMs) {
        socket.waitForReadyRead(50);
        received += socket.readAll();
    }
    return received;
}

}  // namespace rz::test
