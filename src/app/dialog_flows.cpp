/*
 * Opens the contact editor and the tournament properties dialog with the services they need from
 * Tdata, then applies the properties dialog's result to the engine. NewTournament passes
 * EditContact to that dialog as its contact editor, so a contact made there comes back by its new
 * number. After a start, the definition is written, loaded, started and distributed, and the state
 * is saved before the message is shown.
 */
#include "app/dialog_flows.h"

#include <QImage>

#include "app/tdata.h"
#include "host/dialog_host.h"
#include "dialogs/file_chooser_dialog.h"
#include "dialogs/properties_dialog.h"
#include "dialogs/contact_editor.h"
#include "engine/definition_file.h"

namespace rz {

namespace {

QImage defaultPicture(const Tdata& d) { return QImage(QString::fromStdString(d.folders.dat + "dgDefaultUser.png")); }

}  // namespace

int DialogFlows::EditContact(int contactId) {
    if (!d_.HasDatabases()) return -1;
    TfrmUserServices services{d_.databases, d_.lan, host_, d_.settings, *d_.clock, d_.languageIndex,
                              QString::fromStdString(d_.folders.filesFolder()), defaultPicture(d_)};
    TfrmUser editor(services);
    if (contactId > 0 && !editor.LoadContact(contactId)) return -1;
    const int result = editor.exec();
    // An existing contact keeps its number whether the editor closed with OK or not. Any id of 0
    // or less counts as a new contact.
    if (contactId > 0) return contactId;
    // A new contact exists only once OK has saved it; "Abbrechen" brings nothing new.
    return result == kModalOK ? editor.NewUserIndex() : -1;
}

void DialogFlows::NewTournament() {
    if (!d_.HasDatabases()) return;
    PropertiesDependencies deps;
    deps.contacts = d_.contacts.get();
    deps.statistics = d_.statistics.get();
    deps.lan = &d_.lan;
    deps.host = &host_;
    deps.programFolder = d_.folders.program;
    deps.languageIndex = d_.languageIndex;
    for (auto& t : d_.engine->FGames) {
        // Every tournament's name is passed, ended ones included, but only running tournaments
        // mark their players with an ID above 0 as playing elsewhere.
        deps.runningTournaments.push_back(t->FName);
        if (!t->FRunning) continue;
        for (auto& p : t->FPlayers)
            if (p->ID > 0) deps.playingElsewhere.emplace(p->ID, t->FName);
    }
    deps.contactEditor = [this](int id) { return EditContact(id); };
    deps.chooseFile = [](const std::string& folder, const std::string& filter, int flags, std::string& path) {
        return FileChoice(nullptr, folder, filter, flags, path) == kModalOK;
    };
    deps.defaultPicture = defaultPicture(d_);
    TfrmProperties dialog(deps);
    std::vector<std::string> machines;
    for (int i = 0; i < d_.engine->Automaten().Count(); ++i) machines.push_back(d_.engine->Automaten()[i].FName);
    dialog.setMachines(machines);
    if (dialog.exec() != 1) return;

    const std::string file = dialog.definitionPath();
    // A failed write ends the flow before anything in the engine changes.
    if (!dialog.WriteDefinition(file)) {
        host_.Message("Error", "The tournament file could not be written: " + file, {});
        return;
    }
    TRizaZive& engine = *d_.engine;
    LoadTournament(engine, file);
    engine.StartGames();
    engine.DistributeGames();
    if (engine.GameCount() == 1) {
        // The only tournament is shown at once, without a fade.
        engine.FShowGame = 0;
        d_.view.transitionActive = false;
        d_.view.transitionLevel = 1;
        d_.view.SlideOutSideButtons();
    }
    if (d_.loadRanking) d_.loadRanking("m");
    d_.SaveState();
    d_.ShowMessage(d_.lan.text(84), 500);
}

}  // namespace rz
