/*
 * Runs the worker on a thread of its own and reaches it only through queued calls. Start and Stop
 * block until the worker has listened or closed, so the running flag and port are settled on
 * return. Publish only queues a copy of the state and returns at once.
 */
#include "web/live_server.h"

#include <QFile>
#include <QMetaObject>
#include "web/live_server_worker.h"

namespace rz {

namespace {

QByteArray LoadPage() {
    QFile file(QStringLiteral(":/web/live_page.html"));
    if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<!doctype html><title>-</title>");
    return file.readAll();
}

}  // namespace

LiveServer::LiveServer() {
    thread_.setObjectName(QStringLiteral("live view server"));
    worker_ = new LiveServerWorker(counters_, LoadPage());
    worker_->moveToThread(&thread_);
    thread_.start();
}

LiveServer::~LiveServer() {
    Stop();
    // The worker is deleted on its own thread before that thread quits, because a blocking queued
    // call needs the thread's event loop still running.
    QMetaObject::invokeMethod(worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

bool LiveServer::Start(const Options& options, QString* error) {
    Stop();
    bool ok = false;
    QString reason;
    quint16 port = 0;
    QMetaObject::invokeMethod(
        worker_, [&] { ok = worker_->Listen(options, reason, port); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        if (error) *error = reason;
        return false;
    }
    running_ = true;
    port_ = port;
    return true;
}

void LiveServer::Stop() {
    if (!running_) return;
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->Close(); }, Qt::BlockingQueuedConnection);
    running_ = false;
    port_ = 0;
}

void LiveServer::Publish(const QByteArray& json) {
    QMetaObject::invokeMethod(worker_, [w = worker_, json] { w->Publish(json); }, Qt::QueuedConnection);
}

}  // namespace rz
