#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics_generator.h"
#include "preview.h"

// rizazive-gfxgen OUTDIR: draws the graphics package, the dialog icon sets and the default
// player picture into OUTDIR/system/. Run with QT_QPA_PLATFORM=offscreen on a build machine.
// rizazive-gfxgen --preview DIR: writes the sheets, fonts and two mock-up screens as PNGs.
int main(int argc, char** argv) {
    const bool preview = argc == 3 && std::strcmp(argv[1], "--preview") == 0;
    if (argc != 2 && !preview) {
        std::fprintf(stderr, "usage: rizazive-gfxgen OUTDIR | --preview DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    std::string error;
    if (preview) {
        const QString family = rz::gfx::loadDejaVuSans(error);
        if (family.isEmpty() || !rz::gfx::writePreview(rz::gfx::buildGraphicsPackage(family), QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "rizazive-gfxgen: cannot write the preview %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (!rz::gfx::writeGraphics(argv[1], error)) {
        std::fprintf(stderr, "rizazive-gfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
