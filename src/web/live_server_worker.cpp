/*
 * Serves the live view from the server thread. Listen opens the socket and a 250 ms sweep timer,
 * and Accept admits or refuses each connection. Read collects and parses the request head, then
 * either answers and closes or turns the connection into an event stream. Publish stores the
 * newest state and pushes it to every stream. Each connection has an entry in connections_ from
 * accept until its socket disconnects or is dropped, and the shared counters follow each change.
 * Sweep drops heads that come too late and streams with too large a backlog, and keeps idle
 * streams alive.
 */
#include "web/live_server_worker.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <string_view>

#include "web/http_request.h"

namespace rz {

namespace {

// Each server-sent event is one "data:" line per line of the JSON, ended by an empty line.
QByteArray EventOf(const QByteArray& json, std::uint64_t number) {
    // For example, the JSON "{\n}" with number 3 gives "id: 3\ndata: {\ndata: }\n\n". Splitting on
    // newlines keeps a line break inside the JSON from ending the event early.
    QByteArray event = "id: " + QByteArray::number(static_cast<qulonglong>(number)) + "\n";
    for (const QByteArray& line : json.split('\n')) event += "data: " + line + "\n";
    event += "\n";
    return event;
}

// The page needs nothing from elsewhere: scripts, styles and pictures come inline, requests only
// to this server.
const QByteArray kCommonHeaders = QByteArrayLiteral(
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
    "img-src data:; connect-src 'self'\r\n");

}  // namespace

LiveServerWorker::LiveServerWorker(LiveServerCounters& counters, QByteArray page)
    : counters_(counters), page_(std::move(page)) {
    clock_.start();
}

bool LiveServerWorker::Listen(const LiveServer::Options& options, QString& error, quint16& port) {
    options_ = options;
    server_ = new QTcpServer(this);
    // Up to ten more than the connection limit may wait in the queue, so connections past the
    // limit are still taken and answered with 503 instead of stalling.
    server_->setMaxPendingConnections(options.maxConnections + 10);
    if (!server_->listen(options.address, options.port)) {
        error = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    port = server_->serverPort();
    connect(server_, &QTcpServer::newConnection, this, &LiveServerWorker::Accept);
    sweep_ = new QTimer(this);
    sweep_->setInterval(250);
    connect(sweep_, &QTimer::timeout, this, &LiveServerWorker::Sweep);
    sweep_->start();
    return true;
}

void LiveServerWorker::Close() {
    if (sweep_) sweep_->stop();
    delete sweep_;
    sweep_ = nullptr;
    if (server_) server_->close();
    delete server_;
    server_ = nullptr;
    const QList<QTcpSocket*> open = connections_.keys();
    for (QTcpSocket* socket : open) Drop(socket);
    // Drop counts each socket it closes as dropped, so the number of sockets closed here is taken
    // back.
    counters_.dropped -= static_cast<std::uint64_t>(open.size());  // closing is not dropping
}

void LiveServerWorker::Publish(const QByteArray& json) {
    state_ = json;
    ++stateNumber_;
    ++counters_.published;
    const QByteArray event = StateEvent();
    const qint64 now = clock_.elapsed();
    // Setting lastWriteMs counts a published state as traffic, so Sweep sends no keep-alive
    // comment on that stream for another keepAliveMs.
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (!it->stream) continue;
        it.key()->write(event);
        it->lastWriteMs = now;
        ++counters_.pushed;
    }
}

QByteArray LiveServerWorker::StateEvent() const { return EventOf(state_, stateNumber_); }

void LiveServerWorker::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        // A refused socket never enters connections_, and its own disconnected signal deletes it.
        // The one-second abort has the socket as its context, so it cuts a client that does not
        // close and never fires once the socket is gone.
        if (connections_.size() >= options_.maxConnections) {
            ++counters_.refused;
            socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
            continue;
        }
        Connection connection;
        connection.openedMs = clock_.elapsed();
        connections_.insert(socket, connection);
        ++counters_.open;
        // Each lambda captures its socket, so every signal maps back to its entry. The direct Read
        // afterwards handles bytes that arrived before these connections were made.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Forget(socket); });
        Read(socket);
    }
}

void LiveServerWorker::Read(QTcpSocket* socket) {
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    if (it->stream || it->answered) {
        socket->readAll();  // nothing more is expected: a request body, or anything on an event stream
        return;
    }
    // Reads at most one byte past kMaxRequestBytes in total, so an oversized head shows as too
    // large without buffering more. With a limit of 8192 and 8000 bytes already held, at most 193
    // more are read.
    it->received += socket->read(std::max<qint64>(0, static_cast<qint64>(kMaxRequestBytes) + 1 - it->received.size()));
    const HttpParseResult parsed =
        ParseHttpRequest(std::string_view(it->received.constData(), static_cast<std::size_t>(it->received.size())));
    switch (parsed.status) {
    case HttpParseStatus::Incomplete:
        return;
    case HttpParseStatus::TooLarge:
        Answer(socket, "431 Request Header Fields Too Large", "text/plain; charset=utf-8", "request too large\n");
        return;
    case HttpParseStatus::Malformed:
        Answer(socket, "400 Bad Request", "text/plain; charset=utf-8", "bad request\n");
        return;
    case HttpParseStatus::Complete:
        break;
    }
    const HttpRequest& request = parsed.request;
    if (request.method != "GET") {
        Answer(socket, "405 Method Not Allowed", "text/plain; charset=utf-8", "only GET\n", "Allow: GET\r\n");
    } else if (request.path == "/" || request.path == "/index.html") {
        Answer(socket, "200 OK", "text/html; charset=utf-8", page_);
    } else if (request.path == "/api/state") {
        Answer(socket, "200 OK", "application/json; charset=utf-8", state_);
    } else if (request.path == "/api/events") {
        OpenStream(socket);
    } else {
        Answer(socket, "404 Not Found", "text/plain; charset=utf-8", "not found\n");
    }
}

void LiveServerWorker::Answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
                              const QByteArray& body, const QByteArray& extraHeaders) {
    QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + kCommonHeaders +
                      extraHeaders + "\r\n";
    socket->write(head);
    socket->write(body);
    ++counters_.answered;
    // The connection stays counted until the client has it all; disconnected() forgets it.
    connections_[socket].answered = true;
    // disconnectFromHost closes only after the written bytes have gone out. A client that never
    // takes them is still dropped by Sweep once requestTimeoutMs has passed since it opened.
    socket->disconnectFromHost();
}

void LiveServerWorker::OpenStream(QTcpSocket* socket) {
    Connection& connection = connections_[socket];
    connection.stream = true;
    connection.received.clear();
    connection.lastWriteMs = clock_.elapsed();
    ++counters_.streams;
    ++counters_.answered;
    // There is no Content-Length, so the stream stays open. retry asks the browser to reconnect
    // after 1000 ms, and the current state follows at once as the first event.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: keep-alive\r\n" + kCommonHeaders +
                  "\r\nretry: 1000\n\n" + StateEvent());
}

void LiveServerWorker::Forget(QTcpSocket* socket) {
    const auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    if (it->stream) --counters_.streams;
    connections_.erase(it);
    --counters_.open;
    socket->deleteLater();
}

void LiveServerWorker::Drop(QTcpSocket* socket) {
    // Cutting this worker's connections to the socket first keeps the disconnected signal that
    // abort may emit from reaching Forget a second time.
    socket->disconnect(this);
    Forget(socket);
    // Counted after the stream is let go (a reader of the counters never sees both) and before
    // the connection is cut (a client that sees its end finds the drop counted).
    ++counters_.dropped;
    socket->abort();
}

void LiveServerWorker::Sweep() {
    const qint64 now = clock_.elapsed();
    QList<QTcpSocket*> slow;
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        QTcpSocket* socket = it.key();
        if (it->stream) {
            if (socket->bytesToWrite() > options_.maxBacklogBytes) {
                slow.push_back(socket);
            } else if (now - it->lastWriteMs >= options_.keepAliveMs) {
                // A line starting with a colon is a comment in server-sent events, so the browser
                // ignores it while the bytes keep the connection active.
                socket->write(":\n\n");
                it->lastWriteMs = now;
            }
        } else if (now - it->openedMs > options_.requestTimeoutMs) {
            // No complete request in time, or an answer the client does not take.
            slow.push_back(socket);
        }
    }
    // The drops happen after the loop because Drop erases from connections_, which would break the
    // iteration.
    for (QTcpSocket* socket : slow) Drop(socket);
}

}  // namespace rz
