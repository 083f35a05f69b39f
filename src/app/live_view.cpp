#include "app/live_view.h"

#include "app/tdata.h"
#include "host/qt_text.h"

namespace rz {

LiveView::LiveView(Tdata& data) : d_(data) {
    LiveFeed::Source source;
    source.changeCount = [this] { return d_.ChangeCount(); };
    source.build = [this](std::uint64_t& revision) {
        LiveOptions options;
        options.languageIndex = d_.languageIndex;
        const std::string json = tracker_.Update(*d_.engine, static_cast<std::int64_t>(d_.clock->tickCount()), options);
        revision = tracker_.Revision();
        return json;
    };
    feed_ = std::make_unique<LiveFeed>(std::move(source));
}

bool LiveView::ApplySettings() {
    const TGameData& g = d_.settings;
    QString error;
    if (feed_->Apply({g.webUse, g.webPort, g.webAddress}, &error)) return true;
    d_.notices.push_back(d_.lan.formatted(kTextCannotListen, {g.webAddress + ":" + std::to_string(g.webPort), toCp1252(error)}));
    return false;
}

}  // namespace rz
