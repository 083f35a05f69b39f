/*
 * Sets up the widget tests of the properties dialog: one process-wide QApplication, a temporary
 * program folder holding both databases, the German language file and a scripted dialog host.
 * Tests fill the contact store with addContact, build the dialog on the fixture's stores with
 * makeDialog, and reach its widgets by object name with child or label. The dialog reads the
 * editor_ and runner_ hooks only when it calls them, so a test may set them after makeDialog.
 */
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"
#include "dialogs/properties_dialog.h"
#include "host/qt_text.h"
#include "host/scripted_dialog_host.h"
#include "lang/zv_lan.h"

namespace rz::test {

// The widget tests need one application object; the offscreen platform unless told otherwise.
inline void ensureApplication() {
    // QApplication may exist only once, so every later call in the process reuses the first one.
    if (QApplication::instance()) return;
    // A QT_QPA_PLATFORM already set in the environment wins, so the tests can also run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv for its whole life; the
    // application object is not deleted here and lasts until the process ends.
    static int argc = 1;
    static char name[] = "test_dialogs";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A fresh program folder with both databases, the German language file and a scripted
// dialog host; contacts are added with `addContact`.
class PropertiesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        // ASSERT inside SetUp stops the test, so no test body runs without its folder, databases
        // or language file.
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(dbs_.openDartDatabase(path("dart.ABS"), 45000));
        ASSERT_TRUE(dbs_.openUserDatabase(path("contacts.abs")));
        ASSERT_TRUE(lan_.loadLanguage(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/rizazive.de"));
    }

    std::string path(const char* name) const { return folder_.filePath(name).toStdString(); }
    std::string programFolder() const { return folder_.path().toStdString(); }

    int addContact(const std::string& nachname, const std::string& vorname, const std::string& sex, int rating = 0,
                   int score = 0) {
        ContactRecord c;
        c.strNachname = nachname;
        c.strVorname = vorname;
        c.strGeschlecht = sex;
        // save fills c.idIndex, which both the score update and the return value rely on.
        EXPECT_TRUE(contacts_.save(c, {}, rating, statistics_));
        // A score of 0 skips the statistics update entirely.
        if (score) statistics_.update(c.idIndex, [&](StatisticsRecord& r) { r.dwScore = score; });
        return c.idIndex;
    }

    std::unique_ptr<TfrmProperties> makeDialog(std::vector<std::string> running = {},
                                               std::map<int, std::string> playingElsewhere = {}) {
        PropertiesDependencies deps;
        deps.contacts = &contacts_;
        deps.statistics = &statistics_;
        deps.lan = &lan_;
        deps.host = &host_;
        deps.programFolder = programFolder();
        deps.runningTournaments = std::move(running);
        deps.playingElsewhere = std::move(playingElsewhere);
        // Without an editor_ the dialog is told -1, and without a runner_ every nested dialog ends
        // as aborted.
        deps.contactEditor = [this](int id) { return editor_ ? editor_(id) : -1; };
        deps.runner = [this](QDialog& d) { return runner_ ? runner_(d) : kModalAbort; };
        auto dialog = std::make_unique<TfrmProperties>(std::move(deps));
        dialog->setMachines({"Automat 1", "Automat 2", "Automat 3"});
        return dialog;
    }

    template <class T>
    static T* child(TfrmProperties& d, const char* name) {
        // EXPECT rather than ASSERT: a missing widget is reported with its name while the lookup
        // still returns.
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Moves contacts to the participants with the move button, in the order given.
    static void addParticipants(TfrmProperties& d, const std::vector<int>& ids) {
        auto* left = child<QListWidget>(d, "ovDatabase");
        for (int id : ids) {
            for (int i = 0; i < left->count(); ++i) {
                // Rows are matched by the contact id stored under Qt::UserRole, not by their text.
                if (left->item(i)->data(Qt::UserRole).toInt() == id) {
                    // Exactly one row is selected per click, so each contact moves on its own and
                    // the participants keep the order of ids.
                    left->clearSelection();
                    left->item(i)->setSelected(true);
                    break;
                }
            }
            child<QPushButton>(d, "btnAdd")->click();
        }
    }

    static QString label(TfrmProperties& d, const char* name) { return child<QLabel>(d, name)->text(); }

    QTemporaryDir folder_;
    Databases dbs_;
    // Declared after dbs_, so both stores are built on an already constructed Databases.
    ContactStore contacts_{dbs_};
    StatisticsStore statistics_{dbs_};
    TzvLan lan_;
    ScriptedDialogHost host_;
    std::function<int(int)> editor_;
    ModalRunner runner_;  // answers the dialogs the properties dialog opens itself
};

}  // namespace rz::test
