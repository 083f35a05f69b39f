/*
 * Composes mock-up screens from a built GraphicsPackage for checking the artwork by eye. Composer
 * holds the package and a painter and converts each sheet and font atlas back to a QImage once. It
 * draws a pattern or a glyph by copying its atlas cell, multiplying it by a Tint and painting it
 * at pixel size or stretched. The scene helpers place patterns at the offsets the pattern table
 * lists. writePreview saves the raw sheets, the fonts, the icon strips, the default picture and
 * two 800 x 600 screens, folding every save result into one flag.
 */
#include "preview.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <string_view>

#include "base/cp1252.h"
#include "dialog_icons.h"
#include "sheet_art.h"

namespace rz::gfx {
namespace {

// Per-channel multipliers in the range 0..1; the default of all ones leaves a pattern unchanged.
struct Tint {
    qreal r = 1, g = 1, b = 1, a = 1;
};

// Reads the colour with red in the low byte and blue in the high byte. For example, 0x002020C0
// gives r = 0xC0/255 ≈ 0.75 and g = b = 0x20/255 ≈ 0.13.
Tint rgb(unsigned bgr, qreal a) {
    return {(bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0, a};
}

// Multiplies every channel of a non-premultiplied copy, alpha included. A white shape therefore
// takes the tint colour exactly, and a = 0.8 makes the piece 80% as opaque.
QImage tinted(const QImage& src, const Tint& t) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(int(qRed(p) * t.r), int(qGreen(p) * t.g), int(qBlue(p) * t.b), int(qAlpha(p) * t.a));
        }
    }
    return img;
}

// Draws like the screen does: patterns at their pixel size (or stretched), multiplied by the
// tint; text with the measurement rule of the bitmap fonts.
class Composer {
public:
    Composer(const GraphicsPackage& pkg, QPainter& p) : pkg_(pkg), p_(p) {
        for (const auto& s : pkg.sheets) sheets_.push_back(fromRgba(s.image));
        for (const auto& f : pkg.fonts) fonts_.push_back(fromRgba(f.image));
    }
    // Cuts the pattern's rectangle out of the sheet, tints it and draws it scaled by sx and sy.
    // For example, pattern 1 (40 x 36) with sx 20 fills 800 x 36.
    void draw(int sheet, int n, qreal x, qreal y, Tint t = {}, qreal sx = 1, qreal sy = 1) {
        const RectI r = pkg_.sheets[std::size_t(sheet)].patterns[std::size_t(n)];
        const QImage piece = tinted(sheets_[std::size_t(sheet)].copy(r.x, r.y, r.w, r.h), t);
        p_.drawImage(QRectF(x, y, r.w * sx, r.h * sy), piece);
    }
    // Adds each byte's cell width times size plus xsub; a byte whose cell has no width counts a
    // fixed 4 pixels. For font 0 with an 8-pixel glyph: 8 * 0.75 + 1.5 = 7.5 per character.
    qreal measure(int font, std::string_view text, qreal size, qreal xsub) const {
        qreal w = 0;
        for (char c : text) {
            const Glyph& g = pkg_.fonts[std::size_t(font)].glyphs[static_cast<unsigned char>(c)];
            w += g.cell.w > 0 ? g.cell.w * size + xsub : 4;
        }
        return w;
    }
    // Align 0 left, 1 right, 2 centred; returns the width drawn.
    // `utf8` is converted to the program's code page first, as the screen's texts are.
    qreal text(int font, std::string_view utf8, int align, qreal x, qreal y, Tint t = {}) {
        // Converting first means each byte, not each UTF-8 unit, indexes one of the 256 glyphs.
        const std::string text = utf8ToCp1252(utf8);
        // Font 0 is drawn at 0.75 size with 1.5 pixels of spacing, the other fonts at full size
        // with 1 pixel.
        const qreal size = font == 0 ? 0.75 : 1.0;
        const qreal xsub = font == 0 ? 1.5 : 1.0;
        const qreal w = measure(font, text, size, xsub);
        // Right alignment ends the text at x and centring puts its middle at x. Both use the width
        // measured by the same rule the loop below advances by.
        if (align == 1) x -= w;
        if (align == 2) x -= w / 2;
        for (char c : text) {
            const Glyph& g = pkg_.fonts[std::size_t(font)].glyphs[static_cast<unsigned char>(c)];
            // Zero-width cells (unprinted bytes and glyph 0) advance 4 pixels, matching measure.
            if (g.cell.w <= 0) {
                x += 4;
                continue;
            }
            const QImage piece = tinted(fonts_[std::size_t(font)].copy(g.cell.x, g.cell.y, g.cell.w, g.cell.h), t);
            p_.drawImage(QRectF(x, y, g.cell.w * size, g.cell.h * size), piece);
            x += g.cell.w * size + xsub;
        }
        return w;
    }

private:
    const GraphicsPackage& pkg_;
    QPainter& p_;
    std::vector<QImage> sheets_, fonts_;
};

// A vertical gradient over the whole 800 x 600 screen, painted before everything else.
void background(QPainter& p) {
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, QColor(0x0B, 0x12, 0x20));
    g.setColorAt(1, QColor(0x00, 0x00, 0x5E));
    p.fillRect(QRect(0, 0, 800, 600), g);
}

// Draws three 36-high machine rows: the white band tinted with the row colour, then the gloss over
// it, then the edge below the last row at Y 108. With names false, only the title centred at 400
// is written.
void banner(Composer& c, bool names) {
    const unsigned colours[] = {0x002020C0, 0x00A05010, 0x00208020};
    const char* machines[] = {"Automat 1", "Automat 2", "Dartmaschine 3"};
    for (int i = 0; i < 3; ++i) {
        c.draw(0, 1, 0, i * 36, rgb(colours[i], 0.75), 20, 1);
        c.draw(0, 5, 0, i * 36, {1, 1, 1, 0.8}, 20, 1);
    }
    c.draw(0, 6, 0, 108, {}, 20, 1);
    if (!names) {
        c.text(1, "Statistics ranking", 2, 400, 0);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const int y = i * 36;
        c.text(2, machines[i], 0, 5, y + 6);
        c.text(0, "vs", 2, 400, y + 8);
        // The left name is right-aligned to end at 380, and its width w places the first row's
        // photo frame just left of it. At 0.75 the 88-wide frame covers 66 pixels, ending at 378 -
        // w, two pixels before the name starts.
        const qreal w = c.text(1, i == 1 ? "Jörg Müller" : "Anna Weiß", 1, 380, y);
        c.text(1, i == 2 ? "François Dupré" : "Ben Ösztürk", 0, 420, y);
        if (i == 0) c.draw(1, 11, 312 - w, 10, {}, 0.75, 0.75);
    }
}

// Draws the layers in this order: body, optional kind tint, text, then frame and gloss, so the
// frame's lines lie over the names. kind 1..3 selects a red or green tint; state 1 greys the names
// and state 2 turns them yellow. A place above 0 replaces the caption and the pair with a badge,
// its number and one name.
void matchBox(Composer& c, int x, int y, int kind, int state, const char* caption, int place) {
    c.draw(0, 2, x, y, {1, 1, 1, 0.8});
    if (kind == 1) c.draw(0, 27, x, y, {1, 0, 0, 0.5});
    if (kind == 2) c.draw(0, 27, x, y, {0, 1, 0, 0.8});
    if (kind == 3) c.draw(0, 27, x, y, {0, 1, 0, 0.4});
    if (place == 0) {
        c.text(0, caption, 0, x + 15, y + 10, {0.25, 0.25, 0.25, 1});
        const Tint name = state == 1 ? Tint{0.4, 0.4, 0.4, 1} : state == 2 ? Tint{1, 1, 0, 1} : Tint{};
        c.text(0, "Müller Jörg", 2, x + 100, y + 30, name);
        c.text(0, "Dupré François", 2, x + 100, y + 48, name);
    }
    c.draw(0, 3, x + 8, y + 8, {1, 1, 1, 0.75});
    if (place > 0) {
        const unsigned medal[] = {0x0040CCFF, 0x00999999, 0x00004488};
        // Only places 1 to 3 get the rosette and a medal colour; any other place gets a dark grey
        // badge. medal[place - 1] stays in range because place <= 3 is checked first.
        if (place <= 3) c.draw(0, 7, x - 10, y - 14);
        c.draw(0, 8, x - 4, y - 6, place <= 3 ? rgb(medal[place - 1], 1) : Tint{0.2, 0.2, 0.2, 1});
        const std::string label = std::to_string(place);
        c.text(0, label, 2, x + 20, y + 7);
        c.text(0, "Schneider Klaus", 2, x + 100, y + 32);
    }
}

// Draws three bar buttons 55 apart at Y 562, each with its icon between body and frame. Then come
// two tabs from X 165, 170 apart; the first sits at 562, raised above the second at 570, and has a
// yellow name.
void tabBar(Composer& c) {
    const int icons[] = {20, 17, 21};
    for (int i = 0; i < 3; ++i) {
        c.draw(0, 14, i * 55, 562, {1, 1, 1, 0.8});
        c.draw(0, icons[i], i * 55 + 20, 566);
        c.draw(0, 15, i * 55, 562, {1, 1, 1, 0.8});
    }
    const char* names[] = {"Freitagsturnier", "Damen Cup"};
    for (int i = 0; i < 2; ++i) {
        const int x = 165 + 170 * i, y = i == 0 ? 562 : 570;
        c.draw(0, 9, x, y, {1, 1, 1, 0.8});
        c.text(0, names[i], 2, x + 90, y + 8, i == 0 ? Tint{1, 1, 0, 1} : Tint{});
        c.draw(0, 16, x + 144, y + 8, {1, 1, 1, 0.8});
        c.draw(0, 10, x, y, {1, 1, 1, 0.8});
    }
}

// The top piece holds the first row, the middle piece stretched x4 is 40 high and holds the second
// row, and the bottom piece starts at Y + 90. At Y 420 the menu therefore spans 420 to 560, just
// above the tab bar.
void menu(Composer& c, int X, int Y) {
    const int icons[] = {19, 51, 18};
    const char* texts[] = {"New tournament", "Settings", "Close"};
    c.draw(0, 44, X, Y);
    c.text(0, texts[0], 0, X + 60, Y + 20);
    c.draw(0, icons[0], X + 20, Y + 12);
    c.draw(0, 47, X, Y + 8, {1, 1, 1, 0.8});
    int h = 50;
    c.draw(0, 45, X, Y + h, {}, 1, 4);
    c.draw(0, icons[1], X + 20, Y + h + 3);
    // The stripe is 10 pixels square, so x26.8 makes it 268 wide and x4 makes it 40 high, the
    // height of the middle row.
    c.draw(0, 48, X + 10, Y + h, {1, 1, 1, 0.1}, 26.8, 4);
    c.text(0, texts[1], 0, X + 60, Y + h + 10);
    h += 40;
    c.draw(0, 46, X, Y + h);
    c.draw(0, icons[2], X + 20, Y + h + 4);
    c.text(0, texts[2], 0, X + 60, Y + h + 10, {1, 1, 1, 0.25});
}

// The 10-wide middle pieces are stretched (R - L - 100) / 10 to fill exactly between the two
// 50-wide ends. For example, L 125 and R 675 give 45, covering X 175 to 625. The frame row is
// drawn after the text, at T + 9.
void messageBox(Composer& c, int L, int T, int R) {
    c.draw(0, 38, L, T, {1, 1, 1, 0.8});
    c.draw(0, 39, L + 50, T, {1, 1, 1, 0.8}, (R - L - 100) / 10.0, 1);
    c.draw(0, 40, R - 50, T, {1, 1, 1, 0.8});
    c.text(0, "The tournament \"Freitagsturnier\" has been saved (12,50 €).", 0, L + 20, T + 16, {1, 1, 0, 1});
    c.draw(0, 41, L, T + 9);
    c.draw(0, 42, L + 50, T + 9, {}, (R - L - 100) / 10.0, 1);
    c.draw(0, 43, R - 50, T + 9);
}

// Draws four buttons pushed off the left edge, the first by 4 pixels and the others by 12. Each
// icon sits at X 9 - cc, the frame sits 16 right of the body, and only the first two buttons carry
// the statistics overlay.
void sideButtons(Composer& c) {
    const int ys[] = {290, 345, 400, 455};
    const int icons[] = {32, 31, 32, 31};
    for (int i = 0; i < 4; ++i) {
        const int cc = i == 0 ? 4 : 12, y = ys[i];
        c.draw(1, 7, -cc, y, {1, 1, 1, 0.8});
        const int dy = i < 2 ? 16 : 19;
        c.draw(0, icons[i], 9 - cc, y + dy);
        if (i < 2) c.draw(0, 33, 9 - cc + 6, y + dy + 14);
        c.draw(1, 8, -cc + 16, y, {1, 1, 1, 0.8});
    }
}

// Draws the cards for first, second and third place; the first is in the middle at X 308 and
// raised 20 pixels. The stars are centred in 180 pixels from X + 6: three stars take 96, so they
// start at X + (180 - 96) / 2 + 6 = X + 48.
void podium(Composer& c) {
    const int xs[] = {308, 78, 538}, ys[] = {150, 170, 170};
    const unsigned colours[] = {0x00008CBF, 0x00777777, 0x00004488};
    const int ratings[] = {5, 3, 2};
    for (int i = 0; i < 3; ++i) {
        const int X = xs[i], Y = ys[i];
        c.draw(1, 0, X, Y);
        // The 20 x 66 band stretched x9 and x0.9 becomes 180 x 59.4 at +6,+120.
        c.draw(1, 1, X + 6, Y + 120, rgb(colours[i], 1), 9, 0.9);
        int x = X + (180 - 32 * ratings[i]) / 2 + 6;
        for (int k = 0; k < ratings[i]; ++k, x += 32) c.draw(0, 21, x, Y + 202);
        c.text(1, std::to_string(120 - 17 * i), 2, X + 96, Y + 150);
        c.text(0, "Schneider Klaus", 2, X + 96, Y + 125);
    }
}

// Draws ranks 4 to 6, 28 apart from Y 420. The middle piece stretched x6 covers X + 50 to X + 350,
// where the right end starts.
void rows(Composer& c) {
    for (int k = 3; k < 6; ++k) {
        const int X = 200, Y = 420 + 28 * (k - 3);
        c.draw(0, 22, X, Y, {1, 1, 1, 0.75});
        c.draw(0, 23, X + 50, Y, {1, 1, 1, 0.75}, 6, 1);
        c.draw(0, 24, X + 350, Y, {1, 1, 1, 0.75});
        c.text(0, std::to_string(k + 1) + ".", 1, X + 60, Y + 2);
        c.text(0, "Weiß Anna", 0, X + 70, Y + 2);
        const int n = k - 2;
        // Sheet 1 pattern n + 1 holds n marks and is 16n wide, so X + 330 - 16n keeps its right
        // edge at X + 330. For k = 3 that is one mark at X + 314.
        c.draw(1, n + 1, X + 330 - 16 * n, Y + 3);
        c.text(0, std::to_string(90 - k), 1, X + 390, Y + 2);
    }
}

// Only a positive challenge count draws the red-tinted badge and its number in font 3.
void bestCell(Composer& c, int X, int Y, int challenges) {
    c.draw(0, 2, X, Y, {1, 1, 1, 0.8});
    c.text(0, "Weiß Anna", 2, X + 100, Y + 30, {1, 1, 0, 1});
    c.text(0, "12. Mär 2024", 2, X + 100, Y + 46, {0.5, 0.5, 0.5, 0.3});
    if (challenges > 0) {
        c.draw(0, 25, X + 160, Y + 42, {1, 0, 0, 1});
        c.text(3, std::to_string(challenges), 2, X + 177, Y + 51);
    }
    c.draw(0, 3, X + 8, Y + 8, {1, 1, 1, 0.75});
}

}  // namespace

// Each save result is and-ed into ok, so the remaining files are still written after one fails,
// and the return is false if any save failed. Only a failure to create the folder returns at once.
bool writePreview(const GraphicsPackage& package, const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    bool ok = true;
    for (const auto& s : package.sheets) ok &= fromRgba(s.image).save(QDir(dir).filePath(QString::fromStdString(s.name) + ".png"));
    for (const auto& f : package.fonts) ok &= fromRgba(f.image).save(QDir(dir).filePath(QString::fromStdString(f.name) + ".png"));
    for (int size : {16, 24}) {
        // Sized for 24 icons side by side and the three looks stacked, plus a 4-pixel margin on
        // every side; the result is saved at twice this size.
        QImage icons(size * 24 + 8, size * 3 + 8, QImage::Format_ARGB32);
        icons.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter p(&icons);
        p.drawImage(4, 4, drawIconStrip(size, IconLook::Normal));
        p.drawImage(4, 4 + size, drawIconStrip(size, IconLook::Disabled));
        p.drawImage(4, 4 + 2 * size, drawIconStrip(size, IconLook::Highlighted));
        p.end();
        ok &= icons.scaled(icons.size() * 2).save(QDir(dir).filePath(QString("icons%1.png").arg(size)));
    }
    ok &= drawDefaultUserPicture().scaled(84, 84).save(QDir(dir).filePath("default_user.png"));

    QImage tree(800, 600, QImage::Format_ARGB32);
    {
        // The painter lives only in this block, so painting has ended before the image is saved.
        // Match boxes are drawn first; the banner, tab bar, message box and menu follow, in that
        // order.
        QPainter p(&tree);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        background(p);
        Composer c(package, p);
        matchBox(c, 40, 160, 0, 1, "#1 Freitagsturnier", 0);
        matchBox(c, 40, 250, 1, 2, "#5 Second Chance", 0);
        matchBox(c, 290, 200, 3, 0, "#9 ½ FINALE", 0);
        matchBox(c, 540, 160, 2, 0, "#12 FINALE", 0);
        matchBox(c, 560, 270, 0, 1, "", 1);
        matchBox(c, 560, 360, 0, 1, "", 2);
        matchBox(c, 330, 330, 0, 1, "", 4);
        banner(c, true);
        tabBar(c);
        messageBox(c, 125, 450, 675);
        menu(c, 0, 420);
    }
    ok &= tree.save(QDir(dir).filePath("screen_tree.png"));

    QImage best(800, 600, QImage::Format_ARGB32);
    {
        QPainter p(&best);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        background(p);
        Composer c(package, p);
        banner(c, false);
        podium(c);
        rows(c);
        sideButtons(c);
        bestCell(c, 590, 430, 3);
        tabBar(c);
    }
    ok &= best.save(QDir(dir).filePath("screen_best.png"));
    return ok;
}

}  // namespace rz::gfx
