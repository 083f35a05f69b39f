// Opening the tournament properties dialog over a large contact database: the contact list
// is filled (statistics rows created on the first opening) and the first page shown.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"
#include "dialogs/properties_dialog.h"
#include "host/scripted_dialog_host.h"
#include "lang/zv_lan.h"

namespace {

// Each iteration builds a new dialog over the same imported contacts, so only construction,
// showing and event processing are timed. The contact count comes from state.range(0), which is
// 10000 in the registration below.
void BM_OpenPropertiesDialog(benchmark::State& state) {
    QTemporaryDir folder;
    rz::Databases dbs;
    // If either database fails to open, the benchmark is skipped with an error instead of timing a
    // dialog over no data.
    if (!dbs.openDartDatabase(folder.filePath("dart.ABS").toStdString(), 45000) ||
        !dbs.openUserDatabase(folder.filePath("contacts.abs").toStdString())) {
        state.SkipWithError("databases");
        return;
    }
    rz::ContactStore contacts(dbs);
    rz::StatisticsStore statistics(dbs);
    std::vector<rz::ContactRecord> people;
    for (int i = 0; i < state.range(0); ++i) {
        rz::ContactRecord c;
        c.strNachname = "Spieler" + std::to_string(i);
        // Every i divisible by 3 becomes "Maria" with "w"; the rest become "Hans" with "m". For
        // 10000 contacts that gives 3334 women (0, 3, …, 9999) and 6666 men.
        c.strVorname = i % 3 ? "Hans" : "Maria";
        c.strGeschlecht = i % 3 ? "m" : "w";
        people.push_back(std::move(c));
    }
    // The contacts are imported once, before timing, so every measured opening sees the same list.
    contacts.importContacts(people, statistics);
    rz::TzvLan lan;
    rz::ScriptedDialogHost host;
    for (auto _ : state) {
        // The dependencies are filled again in each iteration because they are moved into the
        // dialog.
        rz::PropertiesDependencies deps;
        deps.contacts = &contacts;
        deps.statistics = &statistics;
        deps.lan = &lan;
        deps.host = &host;
        deps.programFolder = folder.path().toStdString();
        rz::TfrmProperties dialog(std::move(deps));
        dialog.setMachines({"Automat 1", "Automat 2"});
        dialog.show();
        // Processing events lets the shown dialog lay out its first page inside the timed
        // iteration.
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.contactListIds().size());
    }
}
BENCHMARK(BM_OpenPropertiesDialog)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when the variable is unset, so the benchmark runs without
    // a display but a caller's choice still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
