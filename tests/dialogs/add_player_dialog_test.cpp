// The player choice of a running tournament: its enabling rules, sorting, translation and
// its fit on the 800 x 600 screen in both languages.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dialogs/add_player_dialog.h"
#include "host/screen_area.h"
#include "host/theme.h"
#include "properties_fixture.h"

namespace rz::test {
namespace {

// The program screen area installed for the screen tests. Every frame and control must lie inside
// it.
const QRect kScreen(0, 0, 800, 600);

// Sex defaults to "m" and rating to 0, so most tests give only a number and a name.
TExtInfo info(int id, const char* name, const char* sex = "m", int rating = 0) {
    TExtInfo e;
    e.id = id;
    e.name = name;
    e.sex = sex;
    e.rating = rating;
    return e;
}

class AddPlayerDialog : public PropertiesFixture {
protected:
    // The fixture's language is used unless another is passed. Entries are given out of order (3,
    // 1, 5, 2, 4), so the tests see the dialog's own sorting.
    std::unique_ptr<TfrmAddPlayer> make(const TzvLan* lan = nullptr) {
        AddPlayerDependencies deps;
        deps.lan = lan ? lan : &lan_;
        deps.contacts = &contacts_;
        auto d = std::make_unique<TfrmAddPlayer>(std::move(deps));
        d->setEntries({info(3, "Cee"), info(1, "Aa"), info(5, "Ee"), info(2, "Bb"), info(4, "Dd")});
        return d;
    }
    template <class T>
    static T* child(QWidget& d, const char* name) {
        // A missing widget fails the test with its object name.
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A tap on the entry at `row`, as the operator's finger gives it.
    static void tap(QWidget& d, int row) {
        auto* list = child<QListWidget>(d, "ovActive");
        // The click goes to the viewport at the centre of the item's rectangle, because the list
        // receives its mouse input there.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    static bool okEnabled(QWidget& d) { return child<QPushButton>(d, "btnOK")->isEnabled(); }
    static QString count(QWidget& d) { return child<QLabel>(d, "lCount")->text(); }
};

TEST_F(AddPlayerDialog, TheSelectionMustFitTheFreePlaces) {
    auto d = make();
    d->setFreePlaces(3);
    d->show();
    QApplication::processEvents();
    EXPECT_TRUE(okEnabled(*d)) << "nobody chosen fits";
    // The count label shows the places still free: 3 before anything is chosen.
    EXPECT_EQ(count(*d), "3");
    struct Step {
        int row;
        bool enabled;
        const char* count;
    };
    // Taps toggle; the fourth is one too many, and taking one back fits again.
    const Step steps[] = {{0, true, "2"}, {1, true, "1"}, {2, true, "0"}, {3, false, "0"}, {1, true, "0"}};
    for (const Step& s : steps) {
        tap(*d, s.row);
        EXPECT_EQ(okEnabled(*d), s.enabled) << "after tapping row " << s.row;
        EXPECT_EQ(count(*d), s.count) << "after tapping row " << s.row;
    }
    // Rows 0, 2 and 3 remain chosen, which are ids 1, 3 and 4.
    EXPECT_EQ(d->selectedIds(), (std::vector<int>{1, 3, 4})) << "in list order";
}

TEST_F(AddPlayerDialog, WithoutTheCountExactlyOneEntryIsChosen) {
    auto d = make();
    d->hideCount();
    d->show();
    QApplication::processEvents();
    // Hiding the count hides its whole panel and switches OK to needing exactly one chosen entry.
    EXPECT_FALSE(child<QWidget>(*d, "pnlCount")->isVisible());
    EXPECT_FALSE(okEnabled(*d));
    tap(*d, 0);
    EXPECT_TRUE(okEnabled(*d));
    tap(*d, 1);
    EXPECT_FALSE(okEnabled(*d)) << "two chosen";
    tap(*d, 0);
    EXPECT_TRUE(okEnabled(*d));
}

TEST_F(AddPlayerDialog, ChangingTheSortClearsTheChoiceAndSortsAgain) {
    auto d = make();
    d->setFreePlaces(1);
    EXPECT_EQ(d->listedIds(), (std::vector<int>{1, 2, 3, 4, 5})) << "numbers ascending at first";
    tap(*d, 0);
    ASSERT_EQ(d->selectedIds().size(), 1u);
    // Index 1 sorts by name, and changing the sort drops the choice made under the old order.
    child<QComboBox>(*d, "cbSortLeft")->setCurrentIndex(1);
    EXPECT_TRUE(d->selectedIds().empty());
    EXPECT_EQ(d->listedIds(), (std::vector<int>{5, 4, 3, 2, 1})) << "\"Aufsteigend\" lists names from Z to A";
    child<QComboBox>(*d, "cbSortLeftAsc")->setCurrentIndex(1);
    // The second index of the direction box reverses the order, giving names from A to E again.
    EXPECT_EQ(d->listedIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    // The sort texts come from the language file, which holds cp1252 bytes and is converted with
    // fromCp1252.
    EXPECT_EQ(child<QComboBox>(*d, "cbSortLeft")->itemText(3), fromCp1252(lan_.text(57)));
}

TEST_F(AddPlayerDialog, OkAndCancelCloseWithTheirResults) {
    for (const char* button : {"btnOK", "btnAbort"}) {
        auto d = make();
        d->setFreePlaces(2);
        d->show();
        tap(*d, 2);
        child<QPushButton>(*d, button)->click();
        // OK accepts and Abort rejects. Either way the tapped entry, id 3 at row 2, stays
        // selected.
        EXPECT_EQ(d->result(), std::string(button) == "btnOK" ? QDialog::Accepted : QDialog::Rejected) << button;
        EXPECT_EQ(d->selectedIds(), (std::vector<int>{3}));
    }
}

// Both languages on the 800 x 600 screen: the frame on the screen (centred, or where the
// replace flow puts it), every button a touch target that shows its whole text, no two
// controls on top of each other, the caption inside. Pictures go to screenshots/dialogs.
class AddPlayerScreens : public AddPlayerDialog, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AddPlayerDialog::SetUp();
        language_ = GetParam();
        // The parameter picks the language file, e.g. rizazive.de.
        ASSERT_TRUE(lan_.loadLanguage(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/rizazive." + language_));
        // The application font is saved so TearDown can restore it after the theme has changed it.
        font_ = QApplication::font();
        ApplyTheme(*qApp);
        // The dialog places itself within this area, so placement is tested against 800 x 600
        // whatever the real screen is.
        SetProgramScreenArea([] { return kScreen; });
        shots_ = QDir(RIZAZIVE_BUILD_DIR).filePath("screenshots/dialogs");
        QDir().mkpath(shots_);
    }
    void TearDown() override {
        // Undoes the screen area, style sheet and font, so later tests run on the default look.
        SetProgramScreenArea({});
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }

    void inspect(TfrmAddPlayer& d, const QString& name, std::optional<QPoint> at) {
        SCOPED_TRACE(name.toStdString());
        // No position centres the dialog; a point places its frame there, as the replace flow
        // does.
        d.setPlacement(at);
        d.show();
        QApplication::processEvents();
        const QRect frame = d.frameGeometry();
        EXPECT_TRUE(kScreen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                             << frame.height();
        if (at) {
            EXPECT_EQ(frame.topLeft(), *at);
        } else {
            // One pixel of slack allows for odd sizes that cannot be centred exactly.
            EXPECT_LE(std::abs(frame.center().x() - kScreen.center().x()), 1);
            EXPECT_LE(std::abs(frame.center().y() - kScreen.center().y()), 1);
        }
        std::vector<QWidget*> controls;
        for (QWidget* w : d.findChildren<QWidget*>()) {
            // Hidden widgets and widgets in other windows, such as popups, are not checked.
            if (!w->isVisible() || w->window() != &d) continue;
            auto* label = qobject_cast<QLabel*>(w);
            // Checks only widgets that show something: labels with text, buttons, lists and combo
            // boxes.
            if ((label && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w) ||
                qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w))
                controls.push_back(w);
        }
        // Rectangles are compared in screen coordinates because the controls sit in different
        // parents.
        auto global = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        for (QWidget* w : controls) {
            const std::string wname = w->objectName().toStdString();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_GE(w->width(), ThemeMetrics::kMinTouch) << wname;
                EXPECT_GE(w->height(), ThemeMetrics::kMinTouch) << wname;
                // The button must be 8 pixels wider than its text, which leaves room for the text
                // to show whole.
                EXPECT_GE(w->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << wname;
            }
            if (qobject_cast<QComboBox*>(w)) EXPECT_GE(w->height(), ThemeMetrics::kMinTouch) << wname;
            // Word-wrapping labels and the caption are exempt from the text width check.
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && wname != "lCaption")
                EXPECT_GE(w->width(), l->fontMetrics().horizontalAdvance(l->text())) << wname;
            EXPECT_TRUE(kScreen.contains(global(w))) << wname;
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                // A control always covers its own child controls, so such pairs are not overlaps.
                if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) continue;
                EXPECT_FALSE(global(controls[i]).intersects(global(controls[j])))
                    << controls[i]->objectName().toStdString() << " overlaps "
                    << controls[j]->objectName().toStdString();
            }
        bool captionShown = false;
        // Some visible label must repeat the window title, so the caption is shown inside the
        // frame.
        for (QLabel* l : d.findChildren<QLabel*>()) captionShown = captionShown || (l->isVisible() && l->text() == d.windowTitle());
        EXPECT_TRUE(captionShown) << d.windowTitle().toStdString();
        // Saved as, e.g., add_player_fill_de.png.
        EXPECT_TRUE(d.grab().save(QStringLiteral("%1/%2_%3.png").arg(shots_, name, QString::fromStdString(language_))));
        d.hide();
    }

    std::string language_;
    QFont font_;
    QString shots_;
};

TEST_P(AddPlayerScreens, AllThreeUsesFitTheScreen) {
    std::vector<TExtInfo> entries;
    // A long double name and names with Latin-1 umlaut bytes test text widths. Odd numbers are "w"
    // and even ones "m", and ratings run id % 6.
    const char* names[] = {"Pfeffersberg-Oberhuber Maximilian", "\xD6" "ttl Theresa", "Brandst\xE4" "tter Karl",
                           "Z\xF6" "chbauer Anna", "Meier Hans", "Huber Sepp", "Gruber Franz"};
    int id = 0;
    for (const char* n : names) {
        ++id;
        entries.push_back(info(id, n, id % 2 ? "w" : "m", id % 6));
    }
    {
        auto d = make();
        d->setInfo(lan_.formatted(1, {"Freitagsturnier der Dartfreunde"}));
        d->setFreePlaces(3);
        d->setEntries(entries);
        // The title and OK text are checked against both translations.
        EXPECT_EQ(d->windowTitle(), language_ == "de" ? QString::fromUtf8("Spieler hinzufügen") : "Add players");
        EXPECT_EQ(child<QPushButton>(*d, "btnOK")->text(), language_ == "de" ? QString::fromUtf8("Einfügen") : "Insert");
        inspect(*d, "add_player_fill", std::nullopt);
    }
    {
        // Withdraw use: its own caption, info and OK text, and the count hidden.
        auto d = make();
        d->setCaption(lan_.text(102));
        d->setInfo(lan_.formatted(100, {"Freitagsturnier der Dartfreunde"}));
        d->setOkText(lan_.text(101));
        d->hideCount();
        d->setEntries(entries);
        inspect(*d, "add_player_withdraw", std::nullopt);
    }
    {
        // Replace flow: the same dialog is shown twice at fixed points, the second time with the
        // name filled into the info text.
        auto d = make();
        d->setCaption(lan_.text(103));
        d->setInfo(lan_.text(104));
        d->setOkText(lan_.text(106));
        d->hideCount();
        d->setEntries(entries);
        inspect(*d, "add_player_replace_1", QPoint(50, 20));
        d->setInfo(lan_.formatted(105, {"Pfeffersberg-Oberhuber Maximilian"}));
        d->setOkText(lan_.text(107));
        inspect(*d, "add_player_replace_2", QPoint(150, 40));
    }
}

// Every screen test runs once with German and once with English.
INSTANTIATE_TEST_SUITE_P(Languages, AddPlayerScreens, ::testing::Values("de", "en"));

}  // namespace
}  // namespace rz::test
