/*
 * Builds the live view's feed from Tdata's engine. The constructor reads the currency sign and the
 * special-match captions from the program's language once. It then gives LiveFeed a source: the
 * data's change count, and a builder that runs the tracker over the engine with the clock's tick
 * count. ApplySettings moves or stops the feed's server and reports failures as notices.
 */
#include "app/live_view.h"

#include "app/tdata.h"
#include "host/qt_text.h"
#include "views/screen_texts.h"

namespace rz {

namespace {

// The currency sign as the main screen shows money: its amount format ("%s €") without the
// amount and the blanks around it.
std::string CurrencySignOf(const TzvLan& lan) {
    ScreenTexts texts;
    LoadScreenTexts(lan, texts);
    std::string sign = texts.money;
    // For example, "%s €" becomes " €" and then "€". Only the first "%s" is removed. A format of
    // blanks only gives an empty sign.
    if (const std::size_t at = sign.find("%s"); at != std::string::npos) sign.erase(at, 2);
    const std::size_t first = sign.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return sign.substr(first, sign.find_last_not_of(' ') - first + 1);
}

}  // namespace

LiveView::LiveView(Tdata& data) : d_(data) {
    currencySymbol_ = CurrencySignOf(d_.lan);
    // The special matches' captions as the main screen shows them in the program's language.
    ScreenTexts texts;
    LoadScreenTexts(d_.lan, texts);
    captions_ = {{"final", texts.final},
                 {"semiFinal", texts.semiFinal},
                 {"quarterFinal", texts.quarterFinal},
                 {"secondChance", texts.secondChance},
                 {"thirdPlace", texts.thirdPlace}};
    LiveFeed::Source source;
    source.changeCount = [this] { return d_.ChangeCount(); };
    // The builder returns the JSON and passes the tracker's revision back through `revision`.
    source.build = [this](std::uint64_t& revision) {
        const std::string json =
            tracker_.Update(*d_.engine, static_cast<std::int64_t>(d_.clock->tickCount()), CurrentOptions());
        revision = tracker_.Revision();
        return json;
    };
    feed_ = std::make_unique<LiveFeed>(std::move(source));
}

LiveOptions LiveView::CurrentOptions() const {
    LiveOptions options;
    options.languageIndex = d_.languageIndex;
    options.currencySymbol = currencySymbol_;
    options.captions = captions_;
    return options;
}

bool LiveView::ApplySettings() {
    const TGameData& g = d_.settings;
    QString error;
    if (feed_->Apply({g.webUse, g.webPort, g.webAddress}, &error)) return true;
    // The notice names the address as "address:port" together with Qt's error, converted to
    // Windows-1252 for the language text.
    d_.notices.push_back(d_.lan.formatted(kTextCannotListen, {g.webAddress + ":" + std::to_string(g.webPort), toCp1252(error)}));
    return false;
}

}  // namespace rz
