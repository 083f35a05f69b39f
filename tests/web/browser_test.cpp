// The real program with the live view on, opened in a headless Chromium: a result touched on the
// machine row reaches the open page, the search finds a player's next match, and the page is
// pictured as a phone (360 x 740) and as a big screen (1920 x 1080) in the build folder's
// screenshots/live. With the live view off, the program listens on no port.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <map>

#include "app/live_view.h"
#include "dialogs/keypad_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_touch_list.h"
#include "settings/settings_file.h"
#include "base/cp1252.h"
#include "db/contact_store.h"
#include "db/statistics_store.h"
#include "devtools_client.h"
#include "engine/definition_file.h"
#include "program_fixture.h"

namespace rz::test {
namespace {

// The screenshot folder lies in the build folder; shot() creates it when first needed, and each
// picture with the same name is overwritten, since the file is opened write-only.
const QString kShots = QDir(QStringLiteral(RIZAZIVE_BUILD_DIR)).filePath(QStringLiteral("screenshots/live"));

// Listens on loopback port 0 so the system picks a free port and reads it back; the probe stops
// listening when it goes out of scope. Returns 0 when listening fails, which callers assert
// against.
quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// The TCP ports this process listens on, as `ss` sees them.
QStringList ListeningPortsOfThisProcess() {
    // ss lists listening (-l) TCP (-t) sockets with numeric ports (-n), their processes (-p) and
    // no header line (-H). If it does not finish within 10 s the list holds the single entry "ss
    // failed", so a check for an empty list fails rather than passing.
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-ltnpH")});
    if (!ss.waitForFinished(10000)) return {QStringLiteral("ss failed")};
    QStringList ports;
    // The trailing comma keeps pid 12 from matching a line of pid 123.
    const QString mine = QStringLiteral("pid=%1,").arg(QCoreApplication::applicationPid());
    for (const QString& line : QString::fromUtf8(ss.readAllStandardOutput()).split('\n'))
        if (line.contains(mine)) ports << line.simplified().section(' ', 3, 3);
    return ports;
}

class LiveViewInBrowser : public ProgramTest {
protected:
    // Each touch first moves the fixture clock on by 60000, so successive touches never fall on
    // the same program time, then presses and releases at `at` on the main surface.
    void touch(QPoint at) {
        clock.advance(60000);
        QTest::mousePress(&main->surface(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&main->surface(), Qt::LeftButton, {}, at);
    }

    // Opens the program's databases in the fixture folder directly and saves `count` contacts
    // whose surnames cycle through the 14 names, so a 15th contact would reuse the first. The id
    // assigned by save is recorded with its display name in names_ for addTournament.
    std::vector<int> addContacts(int count) {
        std::vector<int> ids;
        Databases dbs;
        EXPECT_TRUE(dbs.openDartDatabase((folder / "database/dart.ABS").string(), clock.time));
        EXPECT_TRUE(dbs.openUserDatabase((folder / "database/contacts.abs").string()));
        ContactStore contacts(dbs);
        StatisticsStore statistics(dbs);
        static const char* const names[] = {"Huber",  "Maier",  "Gruber", "Wagner", "Pichler", "Steiner", "Moser",
                                            "Mayer",  "Hofer",  "Leitner", "Berger", "Fuchs",   "Eder",    "Fischer"};
        for (int i = 0; i < count; ++i) {
            ContactRecord c;
            c.strNachname = names[i % 14];
            c.strVorname = "Sepp";
            c.strGeschlecht = "m";
            c.strTelefon = "0664 123456";  // contact data that must never reach the page
            EXPECT_TRUE(contacts.save(c, {}, 0, statistics));
            ids.push_back(c.idIndex);
            names_[c.idIndex] = c.strNachname + " " + c.strVorname;
        }
        return ids;
    }

    // Writes a definition file for one machine and loads it into the running engine. The prize
    // pool is 5 per player with a decimal comma, e.g. 8 players give "40,00". names_.at throws for
    // an id that addContacts did not add. A failed ASSERT here only leaves this helper, so the
    // calling test goes on.
    void addTournament(const char* name, int mode, const char* machine, const std::vector<int>& ids) {
        TournamentDefinition def;
        def.name = name;
        def.mode = mode;
        def.machines = {machine};
        for (int id : ids) def.players.emplace_back(id, names_.at(id));
        def.entryFee = "5,00";
        def.prizePool = std::to_string(5 * ids.size()) + ",00";
        const std::string file = (folder / (std::string(name) + ".dart")).string();
        ASSERT_TRUE(WriteTournamentDefinition(def, file));
        LoadTournament(*main->data().engine, file);
    }

    // Writes the page as it shows now to `name`.png. An empty capture fails with the name
    // attached.
    void shot(DevTools& browser, const QString& name) {
        QDir().mkpath(kShots);
        QFile file(kShots + "/" + name + ".png");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray png = browser.Screenshot();
        ASSERT_FALSE(png.isEmpty()) << name.toStdString();
        file.write(png);
    }

    // Waits (running the program) until the page's expression is true; the milliseconds it took,
    // or -1.
    static qint64 waitFor(DevTools& browser, const QString& expression, int timeoutMs = 5000) {
        // Between checks it spins 10 ms, so both the program's event loop and the browser socket
        // advance. An expression that errors or is not yet true evaluates to a false value and the
        // wait goes on.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            if (browser.Evaluate(expression).toBool()) return waited.elapsed();
            DevTools::Spin(10);
        }
        return -1;
    }

    // Contact id to "surname first-name", filled by addContacts and read by addTournament.
    std::map<int, std::string> names_;
};

TEST_F(LiveViewInBrowser, AResultTouchedOnTheMachineRowReachesTheOpenPage) {
    // Without the browser binary the test is skipped rather than failed.
    if (DevTools::Binary().isEmpty()) GTEST_SKIP() << "chromium-headless-shell is not installed";
    // Fixes the program clock before the contacts are saved, since openDartDatabase takes the
    // clock's time.
    clock.time = 46000.75;
    // The first 8 contacts go to the mode-0 tournament on the first machine and the remaining 6 to
    // the mode-1 tournament on the second.
    const std::vector<int> ids = addContacts(14);
    Tdata::Options options;
    options.languageIndex = 1;  // the program in English; the browser asks for German
    options.machines = Machines(2);
    startProgram(options);
    Tdata& d = main->data();
    addTournament("Abendturnier", 0, "Ger\xE4t 1", {ids.begin(), ids.begin() + 8});
    addTournament("Doppel-KO", 1, "Ger\xE4t 2", {ids.begin() + 8, ids.end()});
    d.engine->StartGames();
    d.engine->DistributeGames();
    d.engine->FShowGame = 0;
    d.view.transitionActive = false;
    d.view.transitionLevel = 1;
    ASSERT_TRUE(d.SaveState());

    // The live view is switched on in the in-memory settings and applied directly. The ss check
    // then proves that exactly one socket of this process listens, on the loopback address and the
    // chosen port.
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    d.settings.webUse = true;
    d.settings.webPort = port;
    d.settings.webAddress = "127.0.0.1";
    ASSERT_TRUE(main->liveView().ApplySettings());
    EXPECT_EQ(ListeningPortsOfThisProcess(), QStringList{QStringLiteral("127.0.0.1:%1").arg(port)});

    DevTools browser;
    QString error;
    // The window starts at phone size and the browser asks for German while the program runs in
    // English. SetViewport adds phone emulation, which the window size alone does not give.
    ASSERT_TRUE(browser.Launch(QStringLiteral("http://127.0.0.1:%1/").arg(port), {360, 740}, QStringLiteral("de-DE"), error))
        << error.toStdString();
    browser.SetViewport({360, 740}, true);
    // Once body carries a data-revision, the first state has reached the page.
    ASSERT_GE(waitFor(browser, QStringLiteral("!!document.body.dataset.revision")), 0);
    EXPECT_EQ(browser.Evaluate(QStringLiteral("document.documentElement.lang")).toString(), "de");
    // The phone number saved with every contact must appear nowhere in the page text.
    EXPECT_FALSE(browser.Evaluate(QStringLiteral("document.body.innerText.includes('0664')")).toBool());

    TAutomatItem2& machine = d.engine->Automaten()[0];
    // (200, 15) lies on the first machine's row. If no game is active there yet, one touch starts
    // it, and the assert below requires that it did.
    if (!machine.FActiveGame) touch({200, 15});
    PGameItem first = machine.FActiveGame;
    ASSERT_NE(first, nullptr);
    // The match box is found by data-match "<tournament index>-<game number>", e.g. "0-3". The ?.
    // makes a missing box evaluate to undefined, so waitFor keeps polling, and on timeout the
    // box's HTML is printed.
    const QString box = QStringLiteral("document.querySelector('[data-match=\"%1-%2\"]')").arg(first->Tournament->FIndex).arg(first->Number);
    ASSERT_GE(waitFor(browser, box + QStringLiteral("?.dataset.state === 'running'")), 0)
        << browser.Evaluate(box + QStringLiteral("?.outerHTML")).toString().toStdString();
    shot(browser, QStringLiteral("phone_360x740_running"));
    // `|| true` gives the expression a value. The bracket shot is taken with the tournaments
    // section in view, then the page scrolls back so later shots start at the top.
    browser.Evaluate(QStringLiteral("document.getElementById('tournaments').scrollIntoView() || true"));
    shot(browser, QStringLiteral("phone_360x740_bracket"));
    browser.Evaluate(QStringLiteral("window.scrollTo(0, 0) || true"));

    // The touch on the left half of the machine row: the first player wins.
    const QString winner = QString::fromStdString(cp1252ToUtf8(first->Player1->Name));
    touch({200, 15});
    // The engine records the result synchronously in the touch, so the time measured next covers
    // only the way to the page.
    ASSERT_EQ(first->State, gsFinished);
    const qint64 shownAfter =
        waitFor(browser, box + QStringLiteral("?.dataset.state === 'finished' && ") + box +
                             QStringLiteral(".dataset.winner === ") + QStringLiteral("'%1'").arg(winner));
    ASSERT_GE(shownAfter, 0) << "the page never showed the result";
    std::printf("[ live view ] the result showed on the page %lld ms after the touch\n", static_cast<long long>(shownAfter));
    // The delay is printed and also stored as a test property, which gtest adds to its XML report.
    RecordProperty("result_shown_ms", static_cast<int>(shownAfter));

    // The search: a part of the winner's name gives his next match, its machine and the wait.
    browser.Evaluate(QStringLiteral("(() => { const s = document.getElementById('search'); s.value = '%1'; "
                                    "s.dispatchEvent(new Event('input')); return true; })()")
                         .arg(winner.left(4).toLower()));
    EXPECT_GE(waitFor(browser, QStringLiteral("document.querySelectorAll('#found .player .wait').length > 0")), 0);
    const QString found = browser.Evaluate(QStringLiteral("document.getElementById('found').innerText")).toString();
    EXPECT_TRUE(found.contains(winner)) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Spiel"))) << found.toStdString();
    shot(browser, QStringLiteral("phone_360x740_search"));

    // Switching to the big screen turns phone emulation off. The 300 ms spin lets the page lay out
    // again before the shot.
    browser.SetViewport({1920, 1080}, false);
    DevTools::Spin(300);
    shot(browser, QStringLiteral("screen_1920x1080_running"));

    // The single knockout played to its end: the page shows the standings with the prize money.
    TGame& single = *d.engine->FGames[0];
    for (int i = 0; i < 20 && single.FRunning; ++i) touch({200, 15});
    ASSERT_FALSE(single.FRunning);
    // More than four rows in that tournament's table means the standings are shown. The amount is
    // expected with a point, although the definition wrote the pool with a comma.
    EXPECT_GE(waitFor(browser, QStringLiteral("document.querySelectorAll('[data-tournament=\"0\"] table tr').length > 4")), 0);
    const QString standings =
        browser.Evaluate(QStringLiteral("document.querySelector('[data-tournament=\"0\"] table').innerText")).toString();
    EXPECT_TRUE(standings.contains(QStringLiteral("20.00"))) << standings.toStdString();
    // Clearing the search, with its input event, lets the ended shots show the full page and not
    // the search result.
    browser.Evaluate(QStringLiteral("(() => { const s = document.getElementById('search'); s.value = ''; "
                                    "s.dispatchEvent(new Event('input')); return true; })()"));
    DevTools::Spin(300);
    shot(browser, QStringLiteral("screen_1920x1080_ended"));
    browser.SetViewport({360, 740}, true);
    DevTools::Spin(300);
    shot(browser, QStringLiteral("phone_360x740_ended"));

    // Switched off in the settings: nothing of this program listens any more.
    d.settings.webUse = false;
    ASSERT_TRUE(main->liveView().ApplySettings());
    // After switching off, no listening socket of this process may remain.
    EXPECT_TRUE(ListeningPortsOfThisProcess().isEmpty());
}

// With default settings the live view is off, the feed is stopped and nothing listens. A port held
// by another listener then makes ApplySettings fail with exactly one notice, which names the
// address and port and starts like the translated cannot-listen text.
TEST_F(LiveViewInBrowser, OffByDefaultNothingListensAndABusyPortIsToldToTheOperator) {
    startProgram();
    Tdata& d = main->data();
    EXPECT_FALSE(d.settings.webUse);
    EXPECT_FALSE(main->liveView().Feed().Running());
    EXPECT_TRUE(ListeningPortsOfThisProcess().isEmpty());

    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    d.settings.webUse = true;
    d.settings.webPort = holder.serverPort();
    d.settings.webAddress = "127.0.0.1";
    d.notices.clear();
    EXPECT_FALSE(main->liveView().ApplySettings());
    ASSERT_EQ(d.notices.size(), 1u);
    const std::string told = d.notices.front();
    EXPECT_NE(told.find("127.0.0.1:" + std::to_string(holder.serverPort())), std::string::npos) << told;
    // rfind(..., 0) == 0 is a starts-with check, here on the first 10 characters of the translated
    // text.
    EXPECT_EQ(told.rfind(d.lan.text(LiveView::kTextCannotListen).substr(0, 10), 0), 0u) << told;
    EXPECT_FALSE(main->liveView().Feed().Running());
    holder.close();
    // Once the port is free, the next application of the settings opens it.
    EXPECT_TRUE(main->liveView().ApplySettings());
    EXPECT_TRUE(main->liveView().Feed().Running());
}

// The settings dialog in the real program: the live view switched on with the keypad's port and
// the loopback address listens as soon as OK is pressed, and switched off stops at once.
TEST_F(LiveViewInBrowser, TheSettingsDialogStartsAndStopsTheLiveViewAtOnce) {
    startProgram();
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    // Returns a 30 ms timer that answers each modal dialog once, marking it "answered". The action
    // is deferred with singleShot(0, modal, ...), so it runs inside the dialog's own loop and is
    // dropped if the dialog is gone. The keypad gets the digits and confirm, the settings dialog
    // gets `fill` and OK, and any other dialog is closed with result 1.
    auto answer = [](std::function<void(TfrmSettings&)> fill, const QString& keypad) {
        auto hand = std::make_unique<QTimer>();
        hand->setInterval(30);
        QObject::connect(hand.get(), &QTimer::timeout, [fill, keypad] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal->property("answered").toBool()) return;
            modal->setProperty("answered", true);
            QTimer::singleShot(0, modal, [modal, fill, keypad] {
                if (auto* pad = qobject_cast<TfrmDlgNumbers*>(modal)) {
                    for (QChar digit : keypad) pad->pressKey(QString(digit));
                    pad->confirm();
                } else if (auto* settings = qobject_cast<TfrmSettings*>(modal)) {
                    fill(*settings);
                    settings->findChild<QPushButton*>("btnOK")->click();
                } else if (auto* box = qobject_cast<QDialog*>(modal)) {
                    box->done(1);
                }
            });
        });
        hand->start();
        return hand;
    };
    {
        auto hand = answer(
            [](TfrmSettings& dialog) {
                dialog.findChild<QCheckBox*>("cbWebUse")->setChecked(true);
                dialog.findChild<TouchPickList*>("cbWebAddress")->pick(1);  // 127.0.0.1
                // Clicking the port button opens the keypad as a nested modal dialog, which the
                // same timer then answers with the port's digits.
                dialog.findChild<QPushButton*>("btnWebPort")->click();
            },
            QString::number(port));
        // settings() returns only when the dialog has closed. By then the feed must listen on the
        // keypad's port and the settings file must hold the three web values.
        main->input().hooks().settings();
    }
    EXPECT_TRUE(main->liveView().Feed().Running());
    EXPECT_EQ(main->liveView().Feed().Port(), port);
    EXPECT_EQ(StatusOf(Get(port, "/api/state")), "200");
    EXPECT_EQ(ListeningPortsOfThisProcess(), QStringList{QStringLiteral("127.0.0.1:%1").arg(port)});
    TGameData saved;
    ASSERT_EQ(loadSettings(saved, main->data().folders.settingsFile()), SettingsLoadResult::Loaded);
    EXPECT_TRUE(saved.webUse);
    EXPECT_EQ(saved.webPort, port);
    EXPECT_EQ(saved.webAddress, "127.0.0.1");
    {
        // Only the checkbox changes, so the keypad string is empty. The timer is destroyed at the
        // block's end and stops answering.
        auto hand = answer([](TfrmSettings& dialog) { dialog.findChild<QCheckBox*>("cbWebUse")->setChecked(false); }, {});
        main->input().hooks().settings();
    }
    EXPECT_FALSE(main->liveView().Feed().Running());
    EXPECT_TRUE(ListeningPortsOfThisProcess().isEmpty());
}

}  // namespace
}  // namespace rz::test

// The QApplication exists before gtest runs, so widgets, timers and sockets in every test have an
// application. InitGoogleTest removes its own flags from argv.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
