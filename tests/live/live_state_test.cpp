// The live state of small evenings, read back as JSON: brackets, machines, standings and the
// players' next matches, names only.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/cp1252.h"
#include "engine/result_correction.h"
#include "live_fixture.h"

namespace rz::test {
namespace {

using nlohmann::json;

const json* findMatch(const json& tournament, int number) {
    for (const auto& m : tournament["matches"])
        if (m["number"] == number) return &m;
    return nullptr;
}

// Every key anywhere in the document.
void collectKeys(const json& j, std::set<std::string>& keys) {
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) {
            keys.insert(it.key());
            collectKeys(it.value(), keys);
        }
    else if (j.is_array())
        for (const auto& e : j) collectKeys(e, keys);
}

// Touches every busy machine until tournament `t` has ended, 5 minutes per match; each result
// must move the revision on.
void playToEnd(LiveFixture& fx, const TGame& t) {
    for (int guard = 0; t.FRunning && guard < 200; ++guard)
        for (int i = 0; i < fx.engine->Automaten().Count() && t.FRunning; ++i) {
            if (!fx.engine->Automaten()[i].FActiveGame) continue;
            const auto before = fx.tracker.Revision();
            fx.result(i, 5);
            EXPECT_GT(fx.update()["revision"].get<std::uint64_t>(), before);
        }
    ASSERT_FALSE(t.FRunning);
}

TEST(LiveState, ASingleKnockoutEveningFromTheDrawToThePrizeMoney) {
    LiveFixture fx(2);
    fx.engine->Automaten()[0].FBgColor = 0x0000FF;  // red, kept as 0x00BBGGRR
    fx.engine->Automaten()[0].FTextColor = 0xFFFF00;
    TGame& t = fx.add({.entries = 6, .machines = {0, 1}});
    t.FPlayers[0]->Name = "J\xFCrgen";  // Windows-1252
    t.FPlayers[1]->Name = "Tom \"The Dart\" O\\Neil\t\x01";  // quotes, a backslash, control characters
    t.FPrizePool = 100 * 10'000;
    fx.engine->StartGames();
    fx.engine->DistributeGames();
    fx.options.currencySymbol = "\x80";  // the euro sign as the language file holds it
    fx.touchIdleMachines();
    json state = fx.update();

    EXPECT_EQ(state["version"], 1);
    EXPECT_EQ(state["language"], "de");
    EXPECT_EQ(state["generatedMs"], 0);
    EXPECT_EQ(state["currency"], "\xE2\x82\xAC");
    ASSERT_EQ(state["tournaments"].size(), 1u);
    const json& cup = state["tournaments"][0];
    EXPECT_EQ(cup["name"], "Cup");
    EXPECT_EQ(cup["kind"], "single");
    EXPECT_EQ(cup["status"], "running");
    EXPECT_EQ(cup["entries"], 6);
    EXPECT_EQ(cup["matches"].size(), t.GameCount());
    EXPECT_TRUE(cup["standings"].empty());
    const json& first = *findMatch(cup, 1);
    EXPECT_EQ(first["player1"], "J\xC3\xBCrgen");
    EXPECT_EQ(first["player2"], "Tom \"The Dart\" O\\Neil\t\x01");
    EXPECT_EQ(first["state"], "running");
    EXPECT_EQ(first["round"], 1);
    EXPECT_EQ(first["side"], "winners");
    EXPECT_EQ(first["winnerTo"], numberOf(t.FindGame(1)->NextGame));
    EXPECT_TRUE(first["loserTo"].is_null());
    int running = 0;
    for (const auto& m : cup["matches"])
        if (m["state"] == "running") {
            ++running;
            EXPECT_TRUE(m["machine"].is_string()) << m.dump();
        }
    EXPECT_EQ(running, 2);

    const json& machine = state["machines"][0];
    EXPECT_EQ(machine["name"], "Ger\xC3\xA4t 1");
    EXPECT_EQ(machine["background"], "#ff0000");
    EXPECT_EQ(machine["text"], "#00ffff");
    EXPECT_EQ(machine["current"]["tournament"], "Cup");
    EXPECT_EQ(machine["current"]["match"], 1);
    EXPECT_TRUE(machine["current"]["elapsedMs"].is_null());  // it was on before the first look
    for (const auto& q : state["machines"][1]["queue"]) EXPECT_NE(q["state"], "running");
    EXPECT_EQ(state["players"].size(), 6u);

    playToEnd(fx, t);
    state = fx.update();
    const json& ended = state["tournaments"][0];
    EXPECT_EQ(ended["status"], "ended");
    EXPECT_EQ(ended["winner"], state["tournaments"][0]["standings"][0]["name"]);
    for (const auto& m : ended["matches"]) {
        EXPECT_EQ(m["state"], "finished") << m.dump();
        EXPECT_TRUE(m["winner"] == 1 || m["winner"] == 2) << m.dump();
        EXPECT_TRUE(m["machine"].is_null());
    }
    const json& standings = ended["standings"];
    ASSERT_EQ(standings.size(), 6u);
    EXPECT_EQ(standings[0]["place"], 1);
    EXPECT_EQ(standings[0]["name"], cp1252ToUtf8(t.FPlayers[0]->Name));
    EXPECT_EQ(standings[0]["prizeText"], "50,00 \xE2\x82\xAC");
    EXPECT_EQ(standings[1]["prize"], 30.0);
    EXPECT_EQ(standings[2]["prize"], 20.0);
    EXPECT_TRUE(standings[3]["prizeText"].is_null());
    EXPECT_TRUE(state["players"].empty());  // nobody waits in an ended tournament
    EXPECT_TRUE(state["machines"][0]["current"].is_null());
    EXPECT_GT(state["machines"][0]["finishedMatches"].get<int>() + state["machines"][1]["finishedMatches"].get<int>(), 0);

    // English, with the sign already in UTF-8.
    const json english = json::parse(BuildLiveState(*fx.engine, fx.now(), {1, "\xE2\x82\xAC", {}}, {}, 7));
    EXPECT_EQ(english["language"], "en");
    EXPECT_EQ(english["revision"], 7);
    EXPECT_EQ(english["tournaments"][0]["standings"][0]["prizeText"], "50.00 \xE2\x82\xAC");

    // Names only: no contact numbers or other contact data anywhere.
    std::set<std::string> keys;
    collectKeys(state, keys);
    for (const char* personal : {"id", "ID", "contact", "phone", "mobile", "email", "address", "birth", "photo"})
        EXPECT_EQ(keys.count(personal), 0u) << personal;
}

// Names come from hand-edited files and the contacts database: every byte of Windows-1252
// must come out as valid JSON carrying the same name.
TEST(LiveState, EveryByteOfANameSurvivesTheTripToJson) {
    LiveFixture fx;
    TGame& t = fx.start({.entries = 8});
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    t.FPlayers[0]->Name = everyByte;
    fx.engine->Automaten()[0].FName = everyByte;
    const json state = fx.update();  // throws on invalid JSON or UTF-8
    EXPECT_EQ(state["tournaments"][0]["matches"][0]["player1"], cp1252ToUtf8(everyByte));
    EXPECT_EQ(state["machines"][0]["name"], cp1252ToUtf8(everyByte));
}

TEST(LiveState, ADoubleKnockoutEveningShowsBothSidesAndWhereTheLosersGo) {
    LiveFixture fx;
    TGame& t = fx.start({.entries = 8, .doubleKO = true});
    fx.touchIdleMachines();
    fx.update();
    fx.result(0, 5);  // Spieler 1 beats Spieler 2
    json state = fx.update();
    const json& cup = state["tournaments"][0];
    EXPECT_EQ(cup["kind"], "double");
    std::set<std::string> sides, captions;
    for (const auto& m : cup["matches"]) {
        sides.insert(m["side"].get<std::string>());
        captions.insert(m["captionKind"].get<std::string>());
    }
    EXPECT_EQ(sides, (std::set<std::string>{"winners", "losers", "final"}));
    EXPECT_TRUE(captions.count("secondChance"));
    EXPECT_TRUE(captions.count("final"));

    const json& first = *findMatch(cup, 1);
    EXPECT_EQ(first["winner"], 1);
    EXPECT_EQ(first["state"], "finished");
    ASSERT_TRUE(first["loserTo"].is_number());
    const json& losers = *findMatch(cup, first["loserTo"].get<int>());
    EXPECT_EQ(losers["side"], "losers");
    EXPECT_TRUE(losers["player1"] == "Spieler 2" || losers["player2"] == "Spieler 2") << losers.dump();
    const json two = LiveFixture::player(state, "Spieler 2");
    EXPECT_EQ(two["status"], "waiting");  // beaten once: on to the losers' side
    EXPECT_EQ(two["match"], first["loserTo"]);
    EXPECT_EQ(two["wait"], "unknown");    // the other loser is still to come

    playToEnd(fx, t);
    state = fx.update();
    EXPECT_EQ(state["tournaments"][0]["status"], "ended");
    const json& standings = state["tournaments"][0]["standings"];
    ASSERT_GE(standings.size(), 4u);
    const auto places = t.StandingsPlayers();
    ASSERT_NE(places[0], nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        if (!places[i]) continue;  // a place the bracket leaves open
        EXPECT_EQ(standings[i]["name"], cp1252ToUtf8(places[i]->Name)) << i;
        EXPECT_EQ(standings[i]["place"], i + 1);
    }
}

// The side of every match stays what the bracket made it when the tournament ends: the
// standings cards laid over the losers' semi-final and "Second Chance" do not move them to the
// winners' side. The captions are the main screen's, in the program's language.
TEST(LiveState, EveryMatchKeepsItsSideWhenADoubleKnockoutEnds) {
    for (const int entries : {8, 16}) {
        SCOPED_TRACE(entries);
        LiveFixture fx(2);
        fx.options.captions = {{"secondChance", "Zweite Chance"}, {"final", "FINALE"}};
        TGame& t = fx.start({.entries = entries, .doubleKO = true, .machines = {0, 1}});
        fx.touchIdleMachines();
        const auto sidesOf = [](const json& state) {
            std::map<int, std::string> sides;
            for (const auto& m : state["tournaments"][0]["matches"]) sides[m["number"].get<int>()] = m["side"];
            return sides;
        };
        const json atStart = fx.update();
        const std::map<int, std::string> before = sidesOf(atStart);
        int losersSemiFinals = 0;
        for (const auto& m : atStart["tournaments"][0]["matches"]) {
            if (m["captionKind"] == "secondChance") {
                EXPECT_EQ(m["side"], "losers");
                EXPECT_EQ(m["caption"], "Zweite Chance");
            }
            if (m["captionKind"] == "semiFinal" && m["side"] == "losers") ++losersSemiFinals;
            if (m["captionKind"] == "final") EXPECT_EQ(m["caption"], "FINALE");
        }
        EXPECT_GT(losersSemiFinals, 0);
        playToEnd(fx, t);
        const json atEnd = fx.update();
        ASSERT_EQ(atEnd["tournaments"][0]["status"], "ended");
        EXPECT_EQ(sidesOf(atEnd), before);
    }
}

TEST(LiveState, TheRevisionMovesWithTheEveningNotWithTheClock) {
    LiveFixture fx;
    fx.start({.entries = 8});
    fx.update();
    fx.touchIdleMachines();
    json state = fx.update();
    const auto revision = state["revision"].get<std::uint64_t>();
    EXPECT_EQ(state["machines"][0]["current"]["elapsedMs"], 0);  // seen to begin
    fx.clock.advance(3 * LiveFixture::kMinute);
    state = fx.update();
    EXPECT_EQ(state["revision"], revision);
    EXPECT_EQ(state["generatedMs"], 3 * LiveFixture::kMinute);
    EXPECT_EQ(state["machines"][0]["current"]["elapsedMs"], 3 * LiveFixture::kMinute);
    EXPECT_EQ(fx.tracker.CurrentSince(0), 0);

    // The operator puts another match on the machine: the queue changes, and the new
    // match's time starts now.
    TGame& t = *fx.engine->Game(0);
    fx.engine->Automaten()[0].SelectGame(t.FindGame(3));
    state = fx.update();
    EXPECT_GT(state["revision"].get<std::uint64_t>(), revision);
    EXPECT_EQ(state["machines"][0]["current"]["match"], 3);
    EXPECT_EQ(state["machines"][0]["current"]["elapsedMs"], 0);
    EXPECT_EQ(fx.tracker.CurrentSince(0), 3 * LiveFixture::kMinute);
    EXPECT_EQ(fx.tracker.CurrentSince(5), -1);
}

// Every change the open pages must see moves the revision and shows in the state.
TEST(LiveState, ResultsCorrectionsLateEntriesAndStartsEachMoveTheRevision) {
    LiveFixture fx(2);
    TGame& cup = fx.start({.entries = 7, .byes = 1, .machines = {0}});
    fx.touchIdleMachines();
    std::uint64_t revision = fx.update()["revision"];
    auto expectNewRevision = [&](const std::string& change) -> json {
        const json state = fx.update();
        EXPECT_GT(state["revision"].get<std::uint64_t>(), revision) << change;
        revision = state["revision"];
        return state;
    };

    fx.result(0, 6);  // Spieler 1 beats Spieler 2
    json state = expectNewRevision("a result");
    EXPECT_EQ((*findMatch(state["tournaments"][0], 1))["winner"], 1);

    ASSERT_EQ(CorrectResult(cup, 1).status, CorrectionStatus::Allowed);
    state = expectNewRevision("a correction");
    EXPECT_EQ((*findMatch(state["tournaments"][0], 1))["winner"], 2);
    EXPECT_EQ(LiveFixture::player(state, "Spieler 1")["status"], "out");

    ASSERT_TRUE(cup.FillByeSlot(50, "Nachz\xFCgler"));
    state = expectNewRevision("a late entry");
    EXPECT_EQ(LiveFixture::player(state, "Nachz\xC3\xBCgler")["status"], "waiting");

    fx.start({.name = "Open", .entries = 8, .machines = {1}, .firstId = 100});
    fx.touchIdleMachines();
    state = expectNewRevision("a tournament's start");
    ASSERT_EQ(state["tournaments"].size(), 2u);
    EXPECT_EQ(state["tournaments"][1]["status"], "running");
    EXPECT_EQ(state["machines"][1]["current"]["tournament"], "Open");

    fx.clock.advance(5 * LiveFixture::kMinute);
    EXPECT_EQ(fx.update()["revision"], revision);  // time alone changes nothing
}

}  // namespace
}  // namespace rz::test
