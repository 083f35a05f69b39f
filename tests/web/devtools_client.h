#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>

#include "web_client.h"

namespace rz::test {

// A headless Chromium driven through its remote debugging protocol: it opens one page, and the
// test reads the page's DOM (Runtime.evaluate), sets the viewport and takes screenshots. The
// browser is a child process of the test, ended when this object goes.
class DevTools {
public:
    ~DevTools() {
        socket_.close();
        if (browser_.state() != QProcess::NotRunning) {
            browser_.kill();
            browser_.waitForFinished(5000);
        }
    }

    static QString Binary() {
        for (const QString& candidate : {QStringLiteral("chromium-headless-shell"),
                                         QStringLiteral("/usr/lib/chromium/chromium-headless-shell")}) {
            const QString found = QStandardPaths::findExecutable(candidate);
            if (!found.isEmpty()) return found;
            if (QFile::exists(candidate)) return candidate;
        }
        return {};
    }

    // Starts the browser on `url` with the window `size` and the browser language `language`;
    // false with the reason in `error`.
    bool Launch(const QString& url, QSize size, const QString& language, QString& error) {
        const QString binary = Binary();
        if (binary.isEmpty()) {
            error = QStringLiteral("no chromium-headless-shell");
            return false;
        }
        browser_.setProcessChannelMode(QProcess::MergedChannels);
        browser_.start(binary, {QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                QStringLiteral("--no-first-run"), QStringLiteral("--remote-debugging-port=0"),
                                QStringLiteral("--remote-debugging-address=127.0.0.1"), QStringLiteral("--remote-allow-origins=*"),
                                QStringLiteral("--user-data-dir=") + profile_.path(),
                                QStringLiteral("--lang=") + language, QStringLiteral("--accept-lang=") + language,
                                QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height()), url});
        if (!browser_.waitForStarted(10000)) {
            error = browser_.errorString();
            return false;
        }
        // The browser names its debugging port in a file of its profile.
        QElapsedTimer waited;
        waited.start();
        quint16 port = 0;
        while (port == 0 && waited.elapsed() < 20000) {
            QFile file(profile_.filePath(QStringLiteral("DevToolsActivePort")));
            if (file.open(QIODevice::ReadOnly)) port = static_cast<quint16>(file.readLine().trimmed().toUInt());
            if (port == 0) Spin(50);
        }
        if (port == 0) {
            error = QStringLiteral("no debugging port: ") + QString::fromUtf8(browser_.readAll());
            return false;
        }
        QString pageSocket;
        while (pageSocket.isEmpty() && waited.elapsed() < 20000) {
            const QByteArray list =
                BodyOf(Exchange(port, "GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                          "\r\nConnection: close\r\n\r\n"));
            for (const QJsonValue& target : QJsonDocument::fromJson(list).array())
                if (target[QStringLiteral("type")].toString() == QStringLiteral("page"))
                    pageSocket = target[QStringLiteral("webSocketDebuggerUrl")].toString();
            if (pageSocket.isEmpty()) Spin(100);
        }
        if (pageSocket.isEmpty()) {
            error = QStringLiteral("no page target");
            return false;
        }
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QStringLiteral("id"))) replies_.insert(message[QStringLiteral("id")].toInt(), message);
        });
        socket_.setProxy(QNetworkProxy::NoProxy);
        socket_.open(QUrl(pageSocket));
        while (socket_.state() != QAbstractSocket::ConnectedState && waited.elapsed() < 20000) Spin(20);
        if (socket_.state() != QAbstractSocket::ConnectedState) {
            error = QStringLiteral("the debugging socket did not open: ") + socket_.errorString() + " " + pageSocket;
            return false;
        }
        return true;
    }

    // One protocol call; its "result", or an empty object after `timeoutMs`.
    QJsonObject Call(const QString& method, const QJsonObject& params = {}, int timeoutMs = 10000) {
        const int id = ++lastId_;
        socket_.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact)));
        QElapsedTimer waited;
        waited.start();
        while (!replies_.contains(id) && waited.elapsed() < timeoutMs) Spin(5);
        return replies_.take(id)[QStringLiteral("result")].toObject();
    }

    // The value of a script expression in the page (strings, numbers, booleans, JSON-able objects).
    QJsonValue Evaluate(const QString& expression) {
        const QJsonObject result =
            Call(QStringLiteral("Runtime.evaluate"), {{"expression", expression}, {"returnByValue", true}});
        return result[QStringLiteral("result")].toObject()[QStringLiteral("value")];
    }

    // Lays the page out for a screen of `size` (a phone when `mobile`).
    void SetViewport(QSize size, bool mobile) {
        Call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
             {{"width", size.width()}, {"height", size.height()}, {"deviceScaleFactor", 1}, {"mobile", mobile}});
    }

    // The page as it shows now, as PNG.
    QByteArray Screenshot() {
        const QJsonObject result = Call(QStringLiteral("Page.captureScreenshot"), {{"format", "png"}});
        return QByteArray::fromBase64(result[QStringLiteral("data")].toString().toLatin1());
    }

    // Lets the program and the browser's socket run for `ms`.
    static void Spin(int ms) {
        QElapsedTimer t;
        t.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        } while (t.elapsed() < ms);
    }

private:
    QProcess browser_;
    QTemporaryDir profile_;
    QWebSocket socket_;
    QHash<int, QJsonObject> replies_;
    int lastId_ = 0;
};

}  // namespace rz::test
