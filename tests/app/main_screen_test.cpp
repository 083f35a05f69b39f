// What the main screen shows of the tournaments, checked on the recorded draw calls: winners
// readable in the tree, standings with their prize money, pictures drawn, names cut to their
// room, one language, and the whole bracket inside the tree area after Home.
#include <gtest/gtest.h>

#include <array>

#include <QImage>

#include <set>

#include "app_fixture.h"
#include "engine/game.h"
#include "engine/operator_flow.h"
#include "engine/simulation.h"

namespace rz::test {
namespace {

using Kind = RecordingBackend::Kind;

// Language indices passed to Tdata::Options::languageIndex; the expected texts in the tests below
// are German for 0 and English for 1.
constexpr int kGerman = 0;
constexpr int kEnglish = 1;

// Each test builds its own Tdata through makeIn and then drives the engine and the recorder.
// AppFixture supplies data, folder, clock, recorder and frames, and every frame's draw calls are
// recorded for inspection.
class MainScreen : public AppFixture {
protected:
    // Builds a fresh program in the given language with the given number of machines and routes
    // all drawing into the recorder. It replaces any earlier data, so a test that loops over cases
    // resets data at the end of each pass and calls this again.
    Tdata& makeIn(int language, int machines) {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.languageIndex = language;
        // Each machine gets a numbered name and two fixed colour values. The long-name test finds
        // a row's machine name again by this exact text.
        options.machines = [machines] {
            std::vector<MachineRecord> list;
            for (int i = 0; i < machines; ++i) list.push_back({"Ger\xE4t " + std::to_string(i + 1), 0xA05010, 0xFFFFFF});
            return list;
        };
        data = std::make_unique<Tdata>(options);
        fillTestLists(data->surface);
        // The recorder is attached both ways: it reads the surface's sheets and is the surface's
        // drawing backend, so every draw call lands in recorder.calls().
        recorder.setSurface(&data->surface);
        data->surface.setBackend(&recorder);
        return *data;
    }

    // Appends a tournament, enters players with IDs 1 to entries, and starts and distributes it.
    // Player i takes names[i - 1] when that many names were given, otherwise a numbered default
    // name. The returned reference is the engine's own game, so later changes to it reach the
    // engine.
    TGame& start(const std::string& name, int entries, bool doubleKO, std::vector<int> machines,
                 const std::vector<std::string>& names = {}) {
        TGame& t = data->engine->AppendGame();
        t.FName = name;
        t.FDoubleKO = doubleKO;
        t.FMachines = std::move(machines);
        for (int i = 1; i <= entries; ++i)
            t.AddPlayer(i, static_cast<std::size_t>(i - 1) < names.size() ? names[static_cast<std::size_t>(i - 1)]
                                                                           : "Spieler " + std::to_string(i));
        data->engine->StartGames();
        data->engine->DistributeGames();
        // The operator touches each idle row of the tournament's machines once to start it.
        for (int m : t.FMachines)
            if (!data->engine->Automaten()[m].FActiveGame) TouchMachineRow(*data->engine, m, 1);
        return t;
    }

    // Switches the main screen to the given tournament index and clears the transition state, so
    // the next frames draw that tab directly.
    void show(int tournament) {
        data->engine->FShowGame = tournament;
        data->view.transitionActive = false;
        data->view.transitionLevel = 1;
    }

    // Plays every running match to its end with a fixed seed, so winners and standings are the
    // same on each run.
    void playToEnd() {
        SeededRandom random(3);
        OperatorSimulation sim(*data->engine, random);
        ASSERT_TRUE(sim.PlayToEnd());
    }

    // Every text of the last frame.
    std::vector<std::string> texts() const { return recorder.texts(); }
};

// Touching row 0 with 2 finishes the first match at once. The winner's name may also show in the
// following match's box, so only the loser is expected exactly once.
TEST_F(MainScreen, AFinishedMatchDrawsItsWinnerInTheNormalColourAndItsLoserDimmed) {
    Tdata& d = makeIn(kGerman, 1);
    TGame& t = start("Cup", 8, false, {0});
    PGameItem first = d.engine->Automaten()[0].FActiveGame;
    ASSERT_NE(first, nullptr);
    TouchMachineRow(*d.engine, 0, 2);  // the right-hand player wins
    show(0);
    frames(1);
    ASSERT_EQ(first->State, gsFinished);
    const auto winner = recorder.findText(first->Player2->Name);
    const auto loser = recorder.findText(first->Player1->Name);
    ASSERT_GE(winner.size(), 1u);
    ASSERT_EQ(loser.size(), 1u);
    EXPECT_EQ(winner[0]->text.tint, (Tint{1, 1, 1, 1}));
    EXPECT_EQ(loser[0]->text.tint, (Tint{kDimmedName, kDimmedName, kDimmedName, 1}));
    // The box keeps its caption and colours.
    EXPECT_EQ(recorder.findText("#" + std::to_string(first->Number) + " Cup").size(), 1u);
    // Sheet 0, sprite 2 is counted as one box per match of the tournament.
    EXPECT_EQ(recorder.findSprites(0, 2).size(), t.GameCount());
}

// BackgroundMode 2 with an image file draws the picture. Once the picture is cleared, the frame
// falls back to exactly one gradient.
TEST_F(MainScreen, TheBackgroundPictureIsDrawnAndAMissingOneFallsBackToTheColours) {
    Tdata& d = makeIn(kGerman, 1);
    const std::string file = (folder / "hintergrund.png").string();
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    d.settings.BackgroundMode = 2;
    d.settings.ImageFile = file;
    d.LoadBackgroundPicture();
    frames(1);
    const RecordingBackend::Call* drawn = nullptr;
    for (const auto& c : recorder.calls())
        if (c.kind == Kind::Picture && c.owner == &d.background) drawn = &c;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->picture.x, 0);
    EXPECT_EQ(drawn->picture.y, 0);
    // Worked number: the 400 x 300 picture at scale 2 gives 800 x 600, drawn from the origin.
    EXPECT_FLOAT_EQ(drawn->picture.scale, 2.0f) << "the picture covers the 800 x 600 screen";

    d.background.Clear();
    frames(1);
    int gradients = 0;
    for (const auto& c : recorder.calls()) gradients += c.kind == Kind::Gradient;
    EXPECT_EQ(gradients, 1);
}

// The large-picture loader fills a 256 x 256 image with a grey level taken from the player ID, so
// each title player has a photo. After 200 frames the banner has taken up a pairing.
TEST_F(MainScreen, TitlePlayersPhotosAreDrawnBesideTheirNamesInTheBanner) {
    Tdata& d = makeIn(kGerman, 2);
    d.largePictures = [](int id, Picture& into) {
        RgbaImage image{256, 256, std::vector<std::uint8_t>(256 * 256 * 4, static_cast<std::uint8_t>(id * 20))};
        into.LoadFromBitmap(image);
        return true;
    };
    start("Cup", 8, false, {0, 1});
    show(0);
    frames(200);
    int photos = 0;
    // The four title picture slots. A picture call counts as a photo only when its owner is one of
    // them.
    const Picture* holders[] = {&d.titlePictures.p11, &d.titlePictures.p12, &d.titlePictures.p21, &d.titlePictures.p22};
    for (const auto& c : recorder.calls())
        if (c.kind == Kind::Picture)
            for (const Picture* h : holders) photos += c.owner == h;
    EXPECT_GE(photos, 2) << "both players of the pairing the last row took up";
    EXPECT_EQ(recorder.findSprites(1, 11).size(), static_cast<std::size_t>(photos)) << "each photo in its frame";
    // Under two rows a photo stays within the row of its player.
    for (const auto* frame : recorder.findSprites(1, 11)) {
        // The frame sprite is 88 units high before scaling, so its scaled height must fit a
        // 36-unit row. For example, a scaleY of 0.4 gives 35.2.
        EXPECT_LE(frame->sprite.scaleY * 88, 36);
        // The row is found from the frame's top plus 4, because a tilted frame starts up to 4
        // units above its row. The frame's bottom may then reach at most 4 units past the row's
        // end.
        const int row = static_cast<int>((frame->sprite.y + 4) / 36);  // a tilted frame starts a little higher
        EXPECT_LE(frame->sprite.y + frame->sprite.scaleY * 88, 36.0f * static_cast<float>(row + 1) + 4)
            << frame->sprite.x << "," << frame->sprite.y << " scale " << frame->sprite.scaleY;
    }
}

// All eight players get the same overlong name. On each machine row, sheet 1 texts at y = 36 * row
// are taken as that row's two player names.
TEST_F(MainScreen, LongNamesAreCutBeforeTheyReachTheMachineName) {
    makeIn(kGerman, 2);
    const std::string longName = "Hintermoser-Schwarzenberger-Oberleitner Maximilian Johann";
    start("Cup", 8, false, {0, 1}, std::vector<std::string>(8, longName));
    show(0);
    frames(200);
    for (int row = 0; row < 2; ++row) {
        const auto machine = recorder.findText("Ger\xE4t " + std::to_string(row + 1));
        ASSERT_EQ(machine.size(), 1u);
        const float machineEnd = machine[0]->text.x + machine[0]->text.width;
        int names = 0;
        for (const auto& c : recorder.calls()) {
            if (c.kind != Kind::Text || c.sheet != 1 || c.text.y != 36.0f * static_cast<float>(row)) continue;
            ++names;
            EXPECT_GT(c.text.x, machineEnd) << c.text.text;
            EXPECT_LE(c.text.x + c.text.width, 800) << c.text.text;
            // A cut name carries an ellipsis and stays between the machine name's end and the
            // right screen edge at 800.
            EXPECT_NE(c.text.text.find("..."), std::string_view::npos) << c.text.text;
        }
        EXPECT_EQ(names, 2) << "row " << row;
    }
}

// The first tournament is played to its end before the second starts on the other machine. The
// winner line must appear once, on row y 0, and only on the ended tournament's tab.
TEST_F(MainScreen, OnATournamentsTabTheBannerNamesThatTournamentsWinner) {
    makeIn(kGerman, 2);
    TGame& ended = start("Erstes", 6, false, {0});
    playToEnd();
    ASSERT_FALSE(ended.FRunning);
    TGame& running = start("Zweites", 6, false, {1});
    ASSERT_TRUE(running.FRunning);
    const std::string line = "Sieger - " + ended.FWinner->Name;
    show(0);
    frames(2);
    const auto shown = recorder.findText(line);
    ASSERT_EQ(shown.size(), 1u) << "on the ended tournament's machine only";
    EXPECT_EQ(shown[0]->text.y, 0);
    show(1);
    frames(2);
    EXPECT_TRUE(recorder.findText(line).empty()) << "another tournament's winner on this tab";
    // On the running tournament's tab no text may contain the winner word at all, and its machine
    // shows its one pairing.
    for (const std::string& text : texts()) EXPECT_EQ(text.find("Sieger"), std::string::npos) << text;
    EXPECT_EQ(recorder.findText("vs").size(), 1u) << "the running tournament's machine shows its pairing";
}

TEST_F(MainScreen, StandingsCardsShowThePrizeMoneyInTheLanguagesFormatAndTheirNamesClearOfTheMedal) {
    struct Case {
        int language;
        const char* first;
        const char* second;
        const char* third;
        const char* last;
        std::array<int, 5> shares;
    };
    // Shares over 100 split the pool in proportion, as the game end books it.
    for (const Case& c : {Case{kGerman, "54,00 \x80", "27,00 \x80", "18,00 \x80", "Letzter Platz", {60, 30, 20, 0, 0}},
                          Case{kEnglish, "\x80" "49.50", "\x80" "29.70", "\x80" "19.80", "Last place", {50, 30, 20, 0, 0}}}) {
        SCOPED_TRACE(c.language);
        Tdata& d = makeIn(c.language, 1);
        TGame& t = start("Cup", 10, false, {0});
        t.FEntryFee = 99000;    // 9.90 from each of ten
        t.FPrizePool = 990000;
        t.FPrizeShare = c.shares;
        playToEnd();
        show(0);
        // The tree is animated 120 times before drawing so the standings cards reach their target
        // state. A card is a match whose TargetDetail is 0 and whose TargetAlpha is not 0.
        for (int i = 0; i < 120; ++i) d.engine->AnimateTree();
        frames(1);
        for (const char* amount : {c.first, c.second, c.third}) EXPECT_EQ(recorder.findText(amount).size(), 1u) << amount;
        EXPECT_EQ(recorder.findText(c.last).size(), 1u);
        // Every card's name starts right of its badge and rosette.
        int cards = 0;
        for (const auto& round : t.FRounds)
            for (const auto& g : round->Games) {
                if (g->TargetDetail != 0 || g->TargetAlpha == 0) continue;
                ++cards;
                const auto name = recorder.findText(g->PlaceName);
                ASSERT_EQ(name.size(), 1u) << g->PlaceName;
                // The name must lie between 50 and 190 units from the card's left edge on screen,
                // that is the box's X plus the view's pan. The part left of 50 is kept for the
                // badge and rosette.
                EXPECT_GE(name[0]->text.x, g->X + d.view.panX + 50) << g->PlaceName;
                EXPECT_LE(name[0]->text.x + name[0]->text.width, g->X + d.view.panX + 190) << g->PlaceName;
            }
        int places = 0;
        for (PPlayerItem p : t.StandingsPlayers()) places += p != nullptr;
        // One card for each place that has a player, plus one card for the last place.
        EXPECT_EQ(cards, places + 1) << "the places and the last one";
        data.reset();
        clock.time += 1;  // the next case is another evening: this one's ended tournament is not kept
    }
}

// Only match 1 stays visible and is forced into card form with place label 2 and an empty name.
// The English screen must then draw the unknown-player word once.
TEST_F(MainScreen, ACardWhosePlayerIsUnknownSaysSo) {
    makeIn(kEnglish, 1);
    TGame& t = start("Cup", 8, false, {0});
    PGameItem g = t.FindGame(1);
    for (auto& round : t.FRounds)
        for (auto& other : round->Games) other->Visible = other.get() == g;
    g->Detail = g->TargetDetail = 0;
    g->PlaceLabel = "2";
    g->PlaceName.clear();
    show(0);
    frames(1);
    EXPECT_EQ(recorder.findText("unknown").size(), 1u);
}

// The words of the other language that must never show.
bool foreign(const std::string& text, int language) {
    static const char* const kGermanWords[] = {"Freilos", "FINALE", "Sieger", "Platz", "Zweite", "Letzter", "unbekannt"};
    static const char* const kEnglishWords[] = {"Place", "place", "Second Chance", "Winner", "Bye",
                                                "FINAL ", "unknown"};
    if (language == kEnglish) {
        for (const char* w : kGermanWords)
            if (text.find(w) != std::string::npos) return true;
    } else {
        for (const char* w : kEnglishWords)
            if (text.find(w) != std::string::npos || text == "FINAL" || text.ends_with(" FINAL")) return true;
    }
    return false;
}

// Each language runs a seven-player single and an eleven-player double knockout. Both tabs are
// checked before and after both tournaments end. Every drawn text goes into seen and must contain
// no foreign word.
TEST_F(MainScreen, EachLanguageShowsOnlyItsOwnTexts) {
    for (int language : {kGerman, kEnglish}) {
        SCOPED_TRACE(language);
        Tdata& d = makeIn(language, 2);
        // The byes' name as a German state file keeps it, whatever the language.
        d.engine->FtxtFreilos = "Freilos";
        TGame& single = start("Pokal", 7, false, {0});
        TGame& twice = start("Doppel", 11, true, {1});
        std::set<std::string> seen;
        const auto collect = [&] {
            for (const std::string& text : texts()) {
                seen.insert(text);
                EXPECT_FALSE(foreign(text, language)) << text;
            }
        };
        for (int tab : {0, 1}) {
            show(tab);
            frames(150);
            collect();
        }
        playToEnd();
        ASSERT_FALSE(single.FRunning);
        ASSERT_FALSE(twice.FRunning);
        for (int tab : {0, 1}) {
            show(tab);
            frames(150);
            collect();
        }
        // The stored captions were all drawn, translated.
        const bool de = language == kGerman;
        // Each stored caption must end some drawn text after a space, as it appears after a box's
        // number and name, in the screen's language.
        for (const char* caption : {de ? "FINALE" : "FINAL", de ? "Um Platz 3" : "Third place",
                                    de ? "Zweite Chance" : "Second Chance", de ? "\xBD FINALE" : "\xBD FINAL"}) {
            bool found = false;
            for (const std::string& text : seen) found |= text.ends_with(std::string(" ") + caption);
            EXPECT_TRUE(found) << caption;
        }
        EXPECT_TRUE(seen.count(de ? "Freilos" : "Bye"));
        EXPECT_TRUE(seen.count((de ? "Sieger - " : "Winner - ") + single.FWinner->Name));
        data.reset();
        clock.time += 1;  // the next case is another evening: this one's ended tournaments are not kept
    }
}

// Cases mix sizes, formats and machine counts. The view is dragged to targetX 300, then Home must
// fit every box, with the tree area running from below the machine rows down to 560.
TEST_F(MainScreen, AfterHomeTheWholeBracketLiesInsideTheTreeArea) {
    struct Case {
        int entries;
        bool doubleKO;
        int machines;
    };
    for (const Case& c : {Case{8, false, 1}, Case{16, false, 2}, Case{16, true, 2}, Case{12, true, 3}, Case{32, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.entries) + (c.doubleKO ? " double" : " single") + " on " +
                     std::to_string(c.machines));
        Tdata& d = makeIn(kGerman, c.machines);
        std::vector<int> machines;
        for (int m = 0; m < c.machines; ++m) machines.push_back(m);
        TGame& t = start("Cup", c.entries, c.doubleKO, machines);
        show(0);
        d.view.targetX = 300;  // dragged away
        d.view.Home();
        frames(150);
        const auto boxes = recorder.findSprites(0, 2);
        ASSERT_EQ(boxes.size(), t.GameCount());
        const float top = 36.0f * static_cast<float>(c.machines);
        for (const auto* b : boxes) {
            // The camera view: a tree unit is 300 / distance screen units, around the centre.
            const float s = 300.0f / (b->sprite.z + ViewState::kEyeDistance);
            const float left = 400 + (b->sprite.x - 400) * s, right = 400 + (b->sprite.x + 190 - 400) * s;
            const float upper = 300 + (b->sprite.y - 300) * s, lower = 300 + (b->sprite.y + 70 - 300) * s;
            EXPECT_GE(left, 0);
            EXPECT_LE(right, 800);
            EXPECT_GE(upper, top);
            EXPECT_LE(lower, 560);
        }
        // Only the eight-entry case is expected to fit at zoom 0.
        if (c.entries == 8) EXPECT_EQ(d.view.zoom, 0) << "a bracket that fits is not made smaller";
        data.reset();
    }
}

// Worked number: three machine rows of 36 units each put the tree's top at 108. The highest
// projected box top must not lie above it.
TEST_F(MainScreen, TheTreeStartsBelowTheLastMachineRow) {
    Tdata& d = makeIn(kGerman, 3);
    start("Cup", 16, true, {0, 1, 2});
    show(0);
    frames(150);
    EXPECT_EQ(d.view.treeTop, 108);
    float highest = 1e9f;
    for (const auto* b : recorder.findSprites(0, 2)) {
        const float s = 300.0f / (b->sprite.z + ViewState::kEyeDistance);
        highest = std::min(highest, 300 + (b->sprite.y - 300) * s);
    }
    EXPECT_GE(highest, 108);
}

}  // namespace
}  // namespace rz::test
