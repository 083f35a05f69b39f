/*
 * Rasterises each bitmap font into a 512-wide atlas in two passes. buildFont first lays out one
 * cell per printable Windows-1252 byte in rows, then paints each laid-out character white on
 * transparent into its own clipped cell, and finally converts the atlas to RGBA for the package.
 * glyphText supplies the character to both passes, so the width that is measured belongs to the
 * character that is drawn. Bytes that get no glyph keep a zero-width cell.
 */
#include "glyph_atlas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "base/cp1252.h"
#include "sheet_art.h"

namespace rz::gfx {

bool isPrintableCp1252(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F) return false;
    return byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D;
}

namespace {

// The character drawn for a byte. The soft hyphen is drawn as a hyphen and the no-break
// space as a space, so both keep a visible width as in the venue's texts.
QString glyphText(unsigned char byte) {
    char32_t ch = cp1252ToUnicode(byte);
    if (ch == 0xAD) ch = U'-';
    if (ch == 0xA0) ch = U' ';
    return QString::fromUcs4(&ch, 1);
}

}  // namespace

PackageFont buildFont(const FontSpec& fontSpec, const QString& family) {
    QFont font(family);
    font.setPixelSize(fontSpec.pixelSize);
    font.setBold(fontSpec.bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() + fontSpec.topPad;
    const int baseline = fontSpec.topPad + metrics.ascent();

    constexpr int kWidth = 512;
    constexpr int kGap = 2;
    std::array<Glyph, 256> glyphs{};
    int x = kGap, y = kGap;
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (!isPrintableCp1252(static_cast<unsigned char>(b))) continue;
        // An advance of 0 would leave the cell at width 0, which the drawing pass and the preview
        // read as 'no glyph', so each printable byte gets at least 1 pixel.
        const int w = std::max(1, metrics.horizontalAdvance(glyphText(static_cast<unsigned char>(b))));
        // Wraps when the cell plus its trailing gap would pass 512. For example, at x 500 with w
        // 12, 500 + 12 + 2 > 512, so the cell starts at x 2 on the next row, one line height plus
        // the gap lower.
        if (x + w + kGap > kWidth) {
            x = kGap;
            y += lineHeight + kGap;
        }
        glyphs[static_cast<std::size_t>(b)].cell = {x, y, w, lineHeight};
        x += w + kGap;
    }
    // The atlas height is the next power of two at or above the bottom of the last row plus the
    // gap; a bottom of 90 gives 128.
    int height = 1;
    while (height < y + lineHeight + kGap) height *= 2;

    QImage atlas(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    {
        QPainter p(&atlas);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setFont(font);
        p.setPen(Qt::white);
        for (int b = 0x20; b <= 0xFF; ++b) {
            const Glyph& g = glyphs[static_cast<std::size_t>(b)];
            // Bytes skipped in the layout keep their zero-initialised cell and are not drawn.
            if (g.cell.w <= 0) continue;
            p.save();
            // The clip keeps parts of a glyph that overhang its advance out of the neighbouring
            // cells.
            p.setClipRect(g.cell.x, g.cell.y, g.cell.w, g.cell.h);
            // The baseline is topPad plus the ascent, so the topPad rows above the character stay
            // blank.
            p.drawText(QPointF(g.cell.x, g.cell.y + baseline), glyphText(static_cast<unsigned char>(b)));
            p.restore();
        }
    }
    // Glyph 0: no width, but the full line height, at the space's cell.
    glyphs[0].cell = {glyphs[0x20].cell.x, glyphs[0x20].cell.y, 0, lineHeight};

    PackageFont out;
    out.name = fontSpec.name;
    out.image = toRgba(atlas);
    out.glyphs = glyphs;
    return out;
}

}  // namespace rz::gfx
