#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>

#include "web/live_server.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace rz {

// The part of the live view's server that lives on the server's thread: the listening socket,
// the connections and the newest state. Only LiveServer talks to it, through queued calls.
class LiveServerWorker : public QObject {
    Q_OBJECT
public:
    LiveServerWorker(LiveServerCounters& counters, QByteArray page);

    bool Listen(const LiveServer::Options& options, QString& error, quint16& port);
    void Close();
    void Publish(const QByteArray& json);

private:
    struct Connection {
        QByteArray received;
        bool stream = false;
        bool answered = false;  // the answer is on its way; whatever else comes is ignored
        qint64 openedMs = 0;
        qint64 lastWriteMs = 0;
    };

    void Accept();
    void Read(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type, const QByteArray& body,
                const QByteArray& extraHeaders = {});
    void OpenStream(QTcpSocket* socket);
    void Forget(QTcpSocket* socket);
    void Drop(QTcpSocket* socket);
    void Sweep();
    QByteArray StateEvent() const;

    LiveServerCounters& counters_;
    QByteArray page_;
    QByteArray state_ = QByteArrayLiteral("{}");
    std::uint64_t stateNumber_ = 0;
    LiveServer::Options options_;
    QTcpServer* server_ = nullptr;
    QTimer* sweep_ = nullptr;
    QHash<QTcpSocket*, Connection> connections_;
    QElapsedTimer clock_;
};

}  // namespace rz
