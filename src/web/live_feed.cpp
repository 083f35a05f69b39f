#include "web/live_feed.h"

#include <QHostAddress>

namespace rz {

LiveFeed::LiveFeed(Source source, QObject* parent) : QObject(parent), source_(std::move(source)) {
    sinceStart_.start();
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &LiveFeed::Poll);
}

LiveFeed::~LiveFeed() = default;

bool LiveFeed::Apply(const LiveFeedSettings& settings, QString* error) {
    if (settings == applied_ && settings.use == Running()) return true;
    applied_ = settings;
    if (!settings.use) {
        poll_.stop();
        server_.reset();
        return true;
    }
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(settings.address))) {
        if (error) *error = QStringLiteral("no IP address: %1").arg(QString::fromStdString(settings.address));
        server_.reset();
        poll_.stop();
        return false;
    }
    if (!server_) server_ = std::make_unique<LiveServer>();
    LiveServer::Options options;
    options.address = address;
    options.port = static_cast<quint16>(settings.port);
    if (!server_->Start(options, error)) {
        server_.reset();
        poll_.stop();
        return false;
    }
    published_ = false;
    Refresh();
    poll_.start();
    return true;
}

void LiveFeed::Refresh(bool always) {
    if (!server_ || !source_.build) return;
    if (source_.changeCount) seenChanges_ = source_.changeCount();
    lastBuildMs_ = sinceStart_.elapsed();
    std::uint64_t revision = 0;
    const std::string json = source_.build(revision);
    if (published_ && revision == publishedRevision_ && !always) return;
    published_ = true;
    publishedRevision_ = revision;
    lastPublishMs_ = lastBuildMs_;
    server_->Publish(QByteArray::fromStdString(json));
}

void LiveFeed::Poll() {
    const bool changed = source_.changeCount && source_.changeCount() != seenChanges_;
    // The waiting times move with the clock alone: every rebuild for them is published. A machine
    // that takes its next match by itself saves nothing, so the state is also looked at every
    // second and published when its revision moved.
    const qint64 sinceBuild = sinceStart_.elapsed() - lastBuildMs_;
    if (sinceStart_.elapsed() - lastPublishMs_ >= kRepublishMs)
        Refresh(true);
    else if (changed || sinceBuild >= kLookMs)
        Refresh();
}

}  // namespace rz
