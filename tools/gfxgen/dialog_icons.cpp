/*
 * Draws the dialog-button icons with Qt. Each DialogIcon value maps to a pictogram and two
 * colours, and every icon is painted side by side into one horizontal strip per size and look.
 * buildIconSetEntries encodes each strip as PNG and pairs it with a name from kIconSetNames,
 * walking sizes in order and, within each size, Normal, Disabled and Highlighted, so the name
 * table must follow that same order. drawDefaultUserPicture separately paints a 42 by 42 user
 * portrait.
 */
#include "dialog_icons.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "icon_sets.h"
#include "palette.h"
#include "symbols.h"

namespace rz::gfx {
namespace {

struct IconArt {
    Symbol symbol;
    QColor color;
    QColor second;
};

// Count and any value outside the switch fall through to the Info look.
IconArt artFor(DialogIcon icon) {
    const QColor green(0x2E, 0xB8, 0x4F), red(0xE0, 0x3C, 0x3C), blue = accent(), dark(0x3A, 0x44, 0x55);
    const QColor white(0xFF, 0xFF, 0xFF), folder(0xF2, 0xB2, 0x3A), grey(0x6B, 0x75, 0x85);
    switch (icon) {
    case DialogIcon::Ok: return {Symbol::Check, green, green};
    case DialogIcon::Cancel: return {Symbol::Cross, red, red};
    case DialogIcon::Add: return {Symbol::Plus, green, green};
    case DialogIcon::Delete: return {Symbol::Trash, grey, white};
    case DialogIcon::Edit: return {Symbol::Pencil, blue, red};
    case DialogIcon::Open: return {Symbol::Folder, folder, folder};
    case DialogIcon::Save: return {Symbol::Disk, blue, white};
    case DialogIcon::User: return {Symbol::User, blue, blue};
    case DialogIcon::UserAdd: return {Symbol::UserPlus, blue, green};
    case DialogIcon::Camera: return {Symbol::Camera, dark, accentLight()};
    case DialogIcon::Search: return {Symbol::Search, dark, QColor(0xCF, 0xE8, 0xFF)};
    case DialogIcon::ArrowUp: return {Symbol::ArrowUp, blue, blue};
    case DialogIcon::ArrowDown: return {Symbol::ArrowDown, blue, blue};
    case DialogIcon::ArrowLeft: return {Symbol::ArrowLeft, blue, blue};
    case DialogIcon::ArrowRight: return {Symbol::ArrowRight, blue, blue};
    case DialogIcon::Refresh: return {Symbol::Refresh, green, green};
    case DialogIcon::Settings: return {Symbol::Gear, grey, grey};
    case DialogIcon::Help: return {Symbol::Question, white, blue};
    case DialogIcon::Info: return {Symbol::Info, white, blue};
    case DialogIcon::Warning: return {Symbol::Warning, QColor(0x30, 0x20, 0x00), QColor(0xFF, 0xC0, 0x20)};
    case DialogIcon::Calendar: return {Symbol::Calendar, red, white};
    case DialogIcon::Lock: return {Symbol::Lock, folder, QColor(0x60, 0x40, 0x00)};
    case DialogIcon::Trophy: return {Symbol::Trophy, gold(), QColor(0xFF, 0xF2, 0xC0)};
    case DialogIcon::Machine: return {Symbol::Target, red, QColor(0x20, 0x20, 0x20)};
    case DialogIcon::Count: break;
    }
    return {Symbol::Info, white, blue};
}

QColor greyed(const QColor& c) {
    // Grey, but keeping enough of the light/dark contrast that a white mark on a coloured
    // disc (help, info) stays visible.
    const int v = qGray(c.rgb());
    // The result always lies from 100 to 227: white (gray 255) gives 227 and black gives 100.
    // Alpha drops to 60%, so 255 becomes 153.
    const int mixed = 100 + v / 2;
    return QColor(mixed, mixed, mixed, c.alpha() * 6 / 10);
}

// Factor 125 makes the colour 25% lighter.
QColor brighter(const QColor& c) { return c.lighter(125); }

std::vector<std::uint8_t> pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

}  // namespace

QImage drawIconStrip(int size, IconLook look) {
    // One square cell per icon, with icon i at x = i * size.
    QImage strip(size * kDialogIconCount, size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, true);
    // 1 px inset from size 24 upward and half a pixel below it, keeping antialiased edges inside
    // the cell.
    const qreal inset = size >= 24 ? 1.0 : 0.5;
    for (int i = 0; i < kDialogIconCount; ++i) {
        IconArt art = artFor(static_cast<DialogIcon>(i));
        const QRectF box(i * size + inset, inset, size - 2 * inset, size - 2 * inset);
        if (look == IconLook::Disabled) {
            art.color = greyed(art.color);
            art.second = greyed(art.second);
        } else if (look == IconLook::Highlighted) {
            // A soft glow behind the brightened pictogram.
            QRadialGradient glow(box.center(), size * 0.55);
            glow.setColorAt(0, QColor(255, 255, 255, 150));
            glow.setColorAt(1, QColor(255, 255, 255, 0));
            // Fills the whole cell, not the inset box, and before the shadow and pictogram so both
            // lie on top of it.
            p.fillRect(QRectF(i * size, 0, size, size), glow);
            art.color = brighter(art.color);
            art.second = brighter(art.second);
        }
        if (look != IconLook::Disabled)
            drawSymbol(p, art.symbol, box.translated(0, size / 24.0), QColor(0, 0, 0, 60), QColor(0, 0, 0, 60));
        drawSymbol(p, art.symbol, box, art.color, art.second);
    }
    return strip;
}

std::vector<ContainerEntry> buildIconSetEntries() {
    std::vector<ContainerEntry> entries;
    const IconLook looks[] = {IconLook::Normal, IconLook::Disabled, IconLook::Highlighted};
    int n = 0;
    for (int size : kIconSizes)
        for (IconLook look : looks) entries.push_back({kIconSetNames[n++], pngBytes(drawIconStrip(size, look))});
    return entries;
}

QImage drawDefaultUserPicture() {
    // Format_RGB32 has no alpha; the gradient fill below covers every pixel.
    QImage img(42, 42, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient bg(0, 0, 0, 42);
    bg.setColorAt(0, QColor(0x4A, 0x5A, 0x74));
    bg.setColorAt(1, QColor(0x1E, 0x26, 0x34));
    p.fillRect(QRect(0, 0, 42, 42), bg);
    // The symbol's box reaches y 44, past the 42 px image, so the clip keeps it inside the 1 px
    // border.
    p.setClipRect(QRect(1, 1, 40, 40));
    drawSymbol(p, Symbol::User, QRectF(5, 6, 32, 38), QColor(0xC9, 0xD3, 0xE2), QColor(0xC9, 0xD3, 0xE2));
    p.setClipping(false);
    p.setPen(QPen(QColor(0x8A, 0x98, 0xAE), 1));
    p.setBrush(Qt::NoBrush);
    // Half-pixel coordinates let the 1 px pen fill whole pixels along the edge instead of blurring
    // across two.
    p.drawRect(QRectF(0.5, 0.5, 41, 41));
    return img;
}

}  // namespace rz::gfx
