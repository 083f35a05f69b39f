/*
 * Produces the generator's output files. loadDejaVuSans registers the fonts from dejaVuDirectory
 * and yields the family that buildGraphicsPackage hands to every font build. writeGraphics runs
 * the steps in a fixed order: load the fonts, pack and write the graphics package, write the
 * icon-set container, then encode and write the default player picture. It stops at the first
 * failure with a message in `error`, and files already written before that failure stay on disk.
 */
#include "graphics_generator.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>

#include "base/atomic_file.h"
#include "container/resource_container.h"
#include "dialog_icons.h"
#include "glyph_atlas.h"
#include "sheet_art.h"

namespace rz::gfx {

QString dejaVuDirectory() {
    const QByteArray dir = qgetenv("RIZAZIVE_DEJAVU_DIR");
    return dir.isEmpty() ? QStringLiteral("/usr/share/fonts/truetype/dejavu") : QString::fromLocal8Bit(dir);
}

QString loadDejaVuSans(std::string& error) {
    QString family;
    // Both files must load. The family returned is the one reported for the last file in the list.
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = QDir(dejaVuDirectory()).filePath(QString::fromLatin1(file));
        const int id = QFontDatabase::addApplicationFont(path);
        // A negative id means the file was not added; it is treated like a font that reports no
        // families.
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            error = "cannot load the font " + path.toStdString();
            return {};
        }
        family = families.front();
    }
    return family;
}

GraphicsPackage buildGraphicsPackage(const QString& family) {
    GraphicsPackage package;
    for (int sheet = 0; sheet < kSheetCount; ++sheet) package.sheets.push_back(buildSheet(sheet));
    for (const FontSpec& fontSpec : kFontSpecs) package.fonts.push_back(buildFont(fontSpec, family));
    return package;
}

namespace {

bool writeBytes(const QString& path, const std::string& bytes, std::string& error) {
    // mkpath creates every missing parent folder and also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = "cannot create the folder for " + path.toStdString();
        return false;
    }
    if (!writeFileAtomically(path.toStdString(), bytes)) {
        error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

}  // namespace

bool writeGraphics(const std::string& outDir, std::string& error) {
    const QString family = loadDejaVuSans(error);
    if (family.isEmpty()) return false;
    const QDir root(QString::fromStdString(outDir));

    const std::string packed = packGraphicsPackage(buildGraphicsPackage(family));
    if (!writeBytes(root.filePath("system/dat/dart.c3o"), packed, error)) return false;

    const QString containerPath = root.filePath("system/shared/rizazive.c3c");
    // writeContainerFile does not go through writeBytes, so its folder is created here; either
    // failure yields the same message.
    if (!QDir().mkpath(QFileInfo(containerPath).absolutePath()) ||
        !writeContainerFile(containerPath.toStdString(), buildIconSetEntries())) {
        error = "cannot write " + containerPath.toStdString();
        return false;
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded without alpha, as an RGB888 PNG, into an in-memory buffer, so no file
    // is touched when encoding fails.
    if (!drawDefaultUserPicture().convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG")) {
        error = "cannot encode the default player picture";
        return false;
    }
    return writeBytes(root.filePath("system/dat/dgDefaultUser.png"), png.toStdString(), error);
}

}  // namespace rz::gfx
