// Opening the camera dialog on the moving test picture (640 x 480 at 30 frames a second) until
// its first live frame is on screen: the dialog built and translated, shown, the device listed
// and opened in the stored format, the first frame delivered and painted.
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <string>

#include "dialogs/camera_dialog.h"
#include "host/scripted_dialog_host.h"
#include "host/test_picture_source.h"
#include "host/theme.h"
#include "lang/zv_lan.h"

namespace {

void BM_OpenCameraToFirstFrame(benchmark::State& state) {
    rz::TzvLan lan;
    // The language file beside the sources, as the build compiles this file by its full path.
    const std::string source = __FILE__;
    if (!lan.loadLanguage(source.substr(0, source.rfind("/bench/")) + "/assets/lan/rizazive.de")) {
        state.SkipWithError("language file");
        return;
    }
    rz::ScriptedDialogHost host;
    rz::TestPictureCapture capture;
    for (auto _ : state) {
        rz::TfrmCamera dialog(lan, host, capture, QStringLiteral("Testbild"), QStringLiteral("RGB32 640X480, 30 fps"));
        dialog.show();
        QElapsedTimer waited;
        waited.start();
        while (!dialog.hasFrame() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!dialog.hasFrame()) {
            state.SkipWithError("no frame within 5 s");
            return;
        }
        // The frame painted into the video panel.
        dialog.repaint();
        benchmark::DoNotOptimize(dialog.shownPicture().constBits());
    }
}
BENCHMARK(BM_OpenCameraToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
