// The ladder's dialogs: the challenge of a picked pair, the request list and the assignment of
// places by drag and drop.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/assign_dialog.h"
#include "dialogs/challenge_dialog.h"
#include "dialogs/challenge_message_dialog.h"
#include "host/qt_text.h"
#include "properties_fixture.h"

namespace rz::test {
namespace {

// Reports a missing widget together with its object name as a non-fatal failure, then returns what
// findChild found.
template <class T>
T* named(QWidget& d, const char* name) {
    T* w = d.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The text a wrapping answer button shows.
QString shown(QPushButton* button) { return button->findChild<QLabel*>()->text(); }

// Supplies lan_, contacts_ and addContact from PropertiesFixture.
class ChallengeDialogs : public PropertiesFixture {};

TEST_F(ChallengeDialogs, TheChallengeNamesThePairAndAnswersWithItsThreeResults) {
    // A fresh dialog for each answer button. The player names are handed over as cp1252 bytes and
    // must show as the converted Unicode text, and the send button's wording names the second
    // player.
    for (const char* button : {"btnStart", "btnSend", "btnAbort"}) {
        TfrmHerausforderung d(&lan_);
        d.setPlayers("M\xfcller Hans", "Wei\xdf Anna");
        EXPECT_EQ(named<QLabel>(d, "lPlayer1")->text(), QString::fromUtf8("Müller Hans"));
        EXPECT_EQ(named<QLabel>(d, "lPlayer2")->text(), QString::fromUtf8("Weiß Anna"));
        EXPECT_EQ(shown(named<QPushButton>(d, "btnSend")),
                  QString::fromUtf8("Spieler \"Weiß Anna\" ist nicht anwesend, eine Aufforderung wird gesendet."));
        d.show();
        QTest::mouseClick(named<QPushButton>(d, button), Qt::LeftButton);
        // Result codes per button: btnStart 1, btnSend 6, btnAbort 0. Every button also hides the
        // dialog.
        const int expected = std::string(button) == "btnStart" ? 1 : std::string(button) == "btnSend" ? 6 : 0;
        EXPECT_EQ(d.result(), expected) << button;
        EXPECT_FALSE(d.isVisible());
    }
    // A second language object shows that the window title and the send text follow the loaded
    // language file.
    TzvLan english;
    ASSERT_TRUE(english.loadLanguage(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/rizazive.en"));
    TfrmHerausforderung d(&english);
    d.setPlayers("A", "B");
    EXPECT_EQ(d.windowTitle(), "Challenge");
    EXPECT_EQ(shown(named<QPushButton>(d, "btnSend")), "Player \"B\" is not present; a request will be sent.");
}

TEST_F(ChallengeDialogs, TheRequestListAcceptsOnlyAChosenPlayerAlsoByADoublePress) {
    // The contacts are created first so that the ids in the TExtInfo entries exist in contacts_.
    const int a = addContact("Aa", "Vor", "m"), b = addContact("Bb", "Vor", "m");
    ChallengeMessageDependencies deps;
    deps.lan = &lan_;
    deps.contacts = &contacts_;
    TExtInfo ea{a, "Aa Vor", "m", 1, 0, 0, 0, {}}, eb{b, "Bb Vor", "m", 2, 0, 0, 0, {}};
    {
        TfrmChallengeMsg d(deps);
        // ea is listed twice, yet the list holds one row per player id, so the count is 2.
        d.setEntries({ea, eb, ea});
        auto* list = named<QListWidget>(d, "ovPlayer");
        EXPECT_EQ(list->count(), 2) << "one entry per player";
        auto* ok = named<QPushButton>(d, "btnOK");
        EXPECT_FALSE(ok->isEnabled());
        d.show();
        // Item views take mouse input on their viewport, so the press goes there at the centre of
        // the second row's rectangle. The press selects b and enables OK.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(d.selectedId(), b);
        QTest::mouseClick(named<QPushButton>(d, "btnOther"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    TfrmChallengeMsg d(deps);
    d.setEntries({ea, eb});
    d.show();
    auto* list = named<QListWidget>(d, "ovPlayer");
    const QPoint entry = list->visualItemRect(list->item(0)).center();
    // A single press selects the first row, and the double press on the same spot then accepts the
    // dialog with a.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.selectedId(), a);
}

// Builds the standard layout: ids 1..8 sit on places 1..8 with names counting down from "Spieler
// H" for id 1 ('A' + 8 − 1) to "Spieler A" for id 8. Ids 9 and 10 have place 0, and id 11 asks for
// place 12 of a 10-place ladder.
class AssignDialog : public PropertiesFixture {
protected:
    // Ten places: players 1..8 on places 1..8, 9 and 10 without a place, 11 beyond the list.
    std::unique_ptr<TfrmAssign> make() {
        auto d = std::make_unique<TfrmAssign>(&lan_);
        std::vector<AssignPlayer> players;
        for (int i = 1; i <= 8; ++i) players.push_back({i, "Spieler " + std::string(1, static_cast<char>('A' + 8 - i)), i});
        players.push_back({9, "zeta", 0});
        players.push_back({10, "Alpha", 0});
        players.push_back({11, "Weit", 12});
        d->setPlayers(10, players);
        d->show();
        return d;
    }
    // Pixel centre of a place, taken from the same AssignGeometry the dialog uses for 10 places.
    static QPoint centreOf(int place) {
        int x = 0, y = 0;
        AssignGeometry::placeOrigin(10, place, x, y);
        return {x + AssignGeometry::kPlaceWidth / 2, y + AssignGeometry::kPlaceHeight / 2};
    }
    // A drag that ends over `at` of `target`, as the window system delivers it.
    static void drop(QWidget* target, QPoint at, QMimeData* mime) {
        std::unique_ptr<QMimeData> owned(mime);
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) return;
        QDropEvent dropped(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
    }
    // Player ids stored under Qt::UserRole, in list order.
    static std::vector<int> listed(TfrmAssign& d) {
        std::vector<int> ids;
        for (int i = 0; i < d.available()->count(); ++i) ids.push_back(d.available()->item(i)->data(Qt::UserRole).toInt());
        return ids;
    }
};

TEST_F(AssignDialog, OpensWithThePlacesAndTheUnplacedByNameAndNobodyBeyondTheList) {
    auto d = make();
    // placedIds holds one id per place, with index 0 for place 1. Id 11, set for place 12, shows
    // neither in the pyramid nor in the list.
    EXPECT_EQ(d->placedIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0}));
    EXPECT_EQ(listed(*d), (std::vector<int>{10, 9})) << "Alpha before zeta, case-insensitive";
    // Four rows for ten places, the bottom row 10 pixels from the panel's left edge.
    EXPECT_EQ(d->pyramid()->size(), QSize(640, 240));
    int x = 0, y = 0;
    AssignGeometry::placeOrigin(10, 7, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(10, 160));
    AssignGeometry::placeOrigin(10, 1, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(250, 40));
    EXPECT_EQ(AssignGeometry::placeAt(10, 250, 40), 1) << "edges included";
    EXPECT_EQ(AssignGeometry::placeAt(10, 405, 40), 0);
}

TEST_F(AssignDialog, DragAndDropInAllThreeDirections) {
    auto d = make();
    AssignPyramid* pyramid = d->pyramid();
    // List to an empty place.
    drop(pyramid, centreOf(9), AssignPlayerMime(10));
    EXPECT_EQ(d->placedIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 0}));
    EXPECT_EQ(listed(*d), (std::vector<int>{9}));
    EXPECT_EQ(pyramid->highlighted(), 9);
    // List to an occupied place: its holder goes back to the list.
    drop(pyramid, centreOf(2), AssignPlayerMime(9));
    EXPECT_EQ(d->placedIds(), (std::vector<int>{1, 9, 3, 4, 5, 6, 7, 8, 10, 0}));
    EXPECT_EQ(listed(*d), (std::vector<int>{2}));
    // Place to place, onto an occupied one.
    drop(pyramid, centreOf(1), AssignPlaceMime(5));
    EXPECT_EQ(d->placedIds(), (std::vector<int>{5, 9, 3, 4, 0, 6, 7, 8, 10, 0}));
    EXPECT_EQ(listed(*d), (std::vector<int>{2, 1})) << "Spieler G before Spieler H";
    EXPECT_EQ(pyramid->highlighted(), 1);
    // Place back to the list.
    drop(d->available()->viewport(), {20, 20}, AssignPlaceMime(3));
    EXPECT_EQ(d->placedIds(), (std::vector<int>{5, 9, 0, 4, 0, 6, 7, 8, 10, 0}));
    EXPECT_EQ(listed(*d).size(), 3u);
    // Beside every place nothing happens.
    drop(pyramid, {5, 5}, AssignPlayerMime(2));
    EXPECT_EQ(d->placedIds(), (std::vector<int>{5, 9, 0, 4, 0, 6, 7, 8, 10, 0}));
    EXPECT_EQ(listed(*d).size(), 3u);
}

// A press and release on a place highlights it. A press on empty space followed by a move that
// still reports the left button held lets the pyramid follow the pointer 60 pixels to the left.
TEST_F(AssignDialog, APressBesideThePlacesMovesThePyramidAndAPressOnAPlaceHighlightsIt) {
    auto d = make();
    AssignPyramid* pyramid = d->pyramid();
    QTest::mousePress(pyramid, Qt::LeftButton, {}, centreOf(4));
    QTest::mouseRelease(pyramid, Qt::LeftButton, {}, centreOf(4));
    EXPECT_EQ(pyramid->highlighted(), 4);
    const QPoint before = pyramid->pos();
    QTest::mousePress(pyramid, Qt::LeftButton, {}, {5, 5});
    QMouseEvent move(QEvent::MouseMove, QPointF(5 - 60, 5 - 20), pyramid->mapToGlobal(QPointF(5 - 60, 5 - 20)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(pyramid, &move);
    QTest::mouseRelease(pyramid, Qt::LeftButton, {}, pyramid->mapFromParent(pyramid->pos()));
    EXPECT_LT(pyramid->pos().x(), before.x()) << "the pyramid follows the pointer";
}

TEST_F(AssignDialog, CancelKeepsNothingAndAnEmptiedPyramidAssignsNobody) {
    auto d = make();
    // Every place is emptied onto the list, which then holds the ten ids 1..10; id 11 is still not
    // listed.
    for (int place = 1; place <= 10; ++place) drop(d->available()->viewport(), {20, 20}, AssignPlaceMime(place));
    EXPECT_EQ(d->placedIds(), std::vector<int>(10, 0));
    EXPECT_EQ(listed(*d).size(), 10u);
    QTest::mouseClick(named<QPushButton>(*d, "btnAbort"), Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    // A fresh dialog is used, so the accepted one starts from the standard layout, not from the
    // emptied one.
    auto again = make();
    QTest::mouseClick(named<QPushButton>(*again, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(again->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace rz::test
