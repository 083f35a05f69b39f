// Opening the settings dialog on a venue with 20 machines: the machine table read, every page
// built and translated, the controls loaded from the settings and the first page shown.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "base/clock.h"
#include "db/databases.h"
#include "db/device_store.h"
#include "dialogs/settings_dialog.h"
#include "host/scripted_dialog_host.h"
#include "host/theme.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"

namespace {

void BM_OpenSettingsDialog(benchmark::State& state) {
    QTemporaryDir folder;
    rz::Databases dbs;
    if (!dbs.openDartDatabase(folder.filePath("dart.ABS").toStdString(), 45000) ||
        !dbs.openUserDatabase(folder.filePath("contacts.abs").toStdString())) {
        state.SkipWithError("databases");
        return;
    }
    rz::DeviceStore devices(dbs);
    for (int i = 2; i <= state.range(0); ++i) {
        rz::DeviceRecord m{0, "Automat " + std::to_string(i), 0x00FF00, 0xFFFFFF, 0, 0};
        if (!devices.insert(m, 45000)) {
            state.SkipWithError("machines");
            return;
        }
    }
    rz::TzvLan lan;
    // The language file beside the sources, as the build compiles this file by its full path.
    const std::string source = __FILE__;
    if (!lan.loadLanguage(source.substr(0, source.rfind("/bench/")) + "/assets/lan/rizazive.de")) {
        state.SkipWithError("language file");
        return;
    }
    rz::ScriptedDialogHost host;
    rz::TGameData settings;
    rz::setMissingDocumentDefaults(settings);
    rz::ManualClock clock;
    for (auto _ : state) {
        std::vector<rz::DeviceRecord> machines;
        devices.readMachines(machines);
        rz::TfrmSettings dialog(rz::TfrmSettingsServices{lan, host, settings, dbs, clock, std::move(machines),
                                                         folder.path().toStdString(), {}, {}, {},
                                                         rz::BuiltProgramVersion(), rz::ExecRunner()});
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.Machines().size());
    }
}
BENCHMARK(BM_OpenSettingsDialog)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rz::ApplyTheme(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
