/*
 * Draws every pattern of the two sprite sheets with QPainter and packs them into RGBA atlases.
 * drawPattern looks a number up in kPatternSpecs, calls its drawing helper and returns an image
 * only when the size matches the table. buildSheet calls it for each number up to the sheet's
 * highest, shelf-packs the results with a 2-pixel copied border and records one rectangle per
 * number. Numbers without artwork point at one shared transparent pixel. Three-part strips are cut
 * from one wider drawing so their pieces meet, and toRgba and fromRgba convert between QImage and
 * the package's packed RGBA rows.
 */
#include "sheet_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <functional>

#include "palette.h"
#include "pattern_table.h"
#include "symbols.h"

namespace rz::gfx {
namespace {

// A linear search of the table; returns nullptr for a number the table does not list, which
// drawPattern turns into a null image.
const PatternSpec* findSpec(int sheet, int pattern) {
    for (const PatternSpec& s : kPatternSpecs)
        if (s.sheet == sheet && s.pattern == pattern) return &s;
    return nullptr;
}

// Premultiplied ARGB filled with transparency: the starting canvas of every drawing.
QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Paints into a fresh transparent image with antialiasing on.
QImage paint(int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    draw(p);
    return img;
}

QPainterPath roundedPath(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A rectangle with only the top corners (or only the right corners) rounded.
QPainterPath topRounded(const QRectF& r, qreal radius) {
    // The rectangle is extended downward by the radius and then clipped back to its own size,
    // which cuts off the rounded lower corners and leaves a square bottom edge. rightRounded does
    // the same by extending to the left.
    QPainterPath path = roundedPath(r.adjusted(0, 0, 0, radius), radius);
    QPainterPath clip;
    clip.addRect(r);
    return path.intersected(clip);
}

QPainterPath rightRounded(const QRectF& r, qreal radius) {
    QPainterPath path = roundedPath(r.adjusted(-radius, 0, 0, 0), radius);
    QPainterPath clip;
    clip.addRect(r);
    return path.intersected(clip);
}

// The dark glass of every panel: a vertical gradient with a soft gloss on its upper half.
void glassFill(QPainter& p, const QPainterPath& shape, int alpha, qreal glossShare = 0.5) {
    // Both gradients span the shape's bounding box. The gloss fades from alpha 46 white at the top
    // to nothing at glossShare of the height; at 0.5 on a 50-high shape it is gone 25 pixels down.
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, withAlpha(panelTop(), alpha));
    g.setColorAt(1, withAlpha(panelBottom(), alpha));
    p.fillPath(shape, g);
    QLinearGradient gloss(b.topLeft(), QPointF(b.left(), b.top() + b.height() * glossShare));
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(shape, gloss);
}

void outline(QPainter& p, const QPainterPath& shape, const QColor& c, qreal width) {
    p.setPen(QPen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// A white pictogram with a soft shadow, so it reads on light and dark bands alike.
QImage iconPattern(Symbol s, const QColor& color = Qt::white, const QColor& second = accent()) {
    // The symbol sits in a 26 x 26 box with a 3-pixel margin. Two dark copies shifted 1.4 and 0.7
    // pixels down form the shadow under the coloured copy drawn last.
    return paint(32, 32, [&](QPainter& p) {
        const QRectF box(3, 3, 26, 26);
        drawSymbol(p, s, box.translated(0, 1.4), QColor(0, 0, 0, 90), QColor(0, 0, 0, 90));
        drawSymbol(p, s, box.translated(0, 0.7), QColor(0, 0, 0, 70), QColor(0, 0, 0, 70));
        drawSymbol(p, s, box, color, second);
    });
}

// The inner radius is 0.45 of the outer. A black copy shifted down by 8% of the radius forms the
// shadow, and the outline width grows with the radius but never drops below 0.6.
void goldStar(QPainter& p, QPointF c, qreal outer) {
    const QPainterPath s = starPath(c, outer, outer * 0.45);
    p.fillPath(s.translated(0, outer * 0.08), QColor(0, 0, 0, 110));
    QLinearGradient g(c.x(), c.y() - outer, c.x(), c.y() + outer);
    g.setColorAt(0, QColor(0xFF, 0xEB, 0x9A));
    g.setColorAt(0.5, gold());
    g.setColorAt(1, goldDeep());
    p.fillPath(s, g);
    p.setPen(QPen(QColor(0x7A, 0x4A, 0x00, 150), qMax<qreal>(0.6, outer * 0.06)));
    p.drawPath(s);
}

QImage slice(const QImage& img, int x, int y, int w, int h) { return img.copy(x, y, w, h); }

// Three-part strips (left end, stretchable middle, right end) are cut from one drawing so the
// parts meet seamlessly.
QImage messageRow(bool frame) {
    // drawPattern cuts the 110-wide drawing into pieces of 50, 10 and 50 columns. Only the flat
    // middle 10 columns are stretched, so the radius-14 corners must stay inside the 50-wide ends.
    if (!frame) {
        return paint(110, 50, [](QPainter& p) {
            const QPainterPath shape = roundedPath(QRectF(1, 1, 108, 48), 14);
            glassFill(p, shape, 240, 0.45);
            outline(p, shape, withAlpha(frameLight(), 110), 1.4);
        });
    }
    return paint(110, 41, [](QPainter& p) {
        // Over the text: a bright frame around the lower part and an accent line near the
        // bottom edge, which the message's yellow text sits above.
        const QPainterPath shape = roundedPath(QRectF(1, -8, 108, 48), 14);
        // The shape starts at Y -8, so its top edge lies above the image and only the sides and
        // lower rounded corners show.
        outline(p, shape, withAlpha(frameLight(), 200), 1.5);
        QLinearGradient line(0, 0, 110, 0);
        line.setColorAt(0, withAlpha(accent(), 0));
        line.setColorAt(0.2, withAlpha(accent(), 255));
        line.setColorAt(0.8, withAlpha(accent(), 255));
        line.setColorAt(1, withAlpha(accent(), 0));
        p.fillRect(QRectF(0, 33, 110, 2.5), line);
    });
}

// Drawn 150 wide so drawPattern can cut three 50-wide pieces (patterns 22 to 24); the stretched
// middle piece stays clear of the radius-9 corners.
QImage rankingRow() {
    return paint(150, 24, [](QPainter& p) {
        const QPainterPath shape = roundedPath(QRectF(0.5, 0.5, 149, 23), 9);
        glassFill(p, shape, 230, 0.5);
        outline(p, shape, withAlpha(frameLight(), 120), 1.0);
    });
}

// The 110-high panel is cut into a 50-high top, a 10-high middle from Y 50 and a 50-high bottom
// from Y 60. The shape runs from Y 5 to 105, so each rounded end falls in its own piece and the
// middle is flat.
QImage menuPanel() {
    return paint(380, 110, [](QPainter& p) {
        const QPainterPath shape = roundedPath(QRectF(1, 5, 378, 100), 14);
        p.fillPath(shape, QColor(0x16, 0x1D, 0x2B, 240));
        QLinearGradient gloss(0, 5, 0, 45);
        gloss.setColorAt(0, QColor(255, 255, 255, 40));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(shape, gloss);
        outline(p, shape, withAlpha(frameLight(), 170), 1.5);
    });
}

QImage matchBody() {
    return paint(190, 70, [](QPainter& p) {
        const QPainterPath shape = roundedPath(QRectF(1, 1, 188, 68), 11);
        // Uses the same outer shape and radius as kindTint, so the tint overlay lines up with the
        // body.
        glassFill(p, shape, 235, 0.42);
        // The light caption strip: the caption is written on it in dark grey at +15,+10.
        const QPainterPath strip = roundedPath(QRectF(8, 7, 174, 21), 6);
        QLinearGradient silver(0, 7, 0, 28);
        silver.setColorAt(0, QColor(0xF4, 0xF6, 0xF9, 245));
        silver.setColorAt(1, QColor(0xB9, 0xC1, 0xCD, 245));
        p.fillPath(strip, silver);
        outline(p, shape, withAlpha(frameLight(), 150), 1.3);
    });
}

QImage matchFrame() {
    return paint(174, 54, [](QPainter& p) {
        // The caption above a thin separator; the two names below it.
        QLinearGradient sep(0, 0, 174, 0);
        sep.setColorAt(0, QColor(255, 255, 255, 0));
        sep.setColorAt(0.15, QColor(255, 255, 255, 110));
        sep.setColorAt(0.85, QColor(255, 255, 255, 110));
        sep.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(4, 22, 166, 1), sep);
        // This piece is drawn at +8,+8 over the body, so the outline at -5.5 lands at 2.5 in body
        // coordinates, just inside the body's own outline. Whatever falls outside the 174 x 54
        // image is cut off.
        const QPainterPath inner = roundedPath(QRectF(-5.5, -5.5, 185, 65), 8);
        outline(p, inner, QColor(255, 255, 255, 40), 1.0);
        QLinearGradient gloss(0, -7, 0, 14);
        gloss.setColorAt(0, QColor(255, 255, 255, 30));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(roundedPath(QRectF(-6, -6, 186, 22), 8), gloss);
    });
}

QImage kindTint() {
    // Everything here is white so the caller's tint sets the colour: a translucent fill, an opaque
    // outline and an opaque bar down the left edge. The bar is the left end of a rounded shape
    // clipped at X 7, so its corners follow the box.
    return paint(190, 70, [](QPainter& p) {
        const QPainterPath shape = roundedPath(QRectF(1, 1, 188, 68), 11);
        p.fillPath(shape, QColor(255, 255, 255, 60));
        outline(p, roundedPath(QRectF(1.5, 1.5, 187, 67), 10.5), QColor(255, 255, 255, 255), 2.2);
        QPainterPath bar = roundedPath(QRectF(1, 1, 22, 68), 11);
        QPainterPath clip;
        clip.addRect(QRectF(0, 0, 7, 70));
        p.fillPath(bar.intersected(clip), QColor(255, 255, 255, 255));
    });
}

QImage rosette() {
    return paint(60, 80, [](QPainter& p) {
        const QPointF c(30, 32);
        // Ribbon tails behind the rosette.
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath tail;
            // Short tails that end above the card's name line, so long names stay readable.
            tail.moveTo(c.x() + side * 4, c.y());
            tail.lineTo(c.x() + side * 15, c.y() + 33);
            tail.lineTo(c.x() + side * 10, c.y() + 30);
            tail.lineTo(c.x() + side * 6, c.y() + 35);
            tail.lineTo(c.x() - side * 6, c.y() + 6);
            tail.closeSubpath();
            QLinearGradient g(c.x(), c.y(), c.x(), c.y() + 35);
            g.setColorAt(0, accent().darker(140));
            g.setColorAt(1, accent());
            p.fillPath(tail, g);
            outline(p, tail, QColor(255, 255, 255, 120), 0.8);
        }
        QPainterPath burst;
        const int points = 24;
        // 48 points alternating between radius 29 and 25.5 give a burst with 24 teeth around the
        // centre at 30,32.
        for (int i = 0; i < points * 2; ++i) {
            const qreal r = (i % 2 == 0) ? 29.0 : 25.5;
            const qreal a = 2 * M_PI * i / (points * 2);
            const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
            if (i == 0)
                burst.moveTo(pt);
            else
                burst.lineTo(pt);
        }
        burst.closeSubpath();
        QRadialGradient g(c, 29);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(0.8, QColor(0xDD, 0xE2, 0xEA));
        g.setColorAt(1, QColor(0xA8, 0xB0, 0xBC));
        p.fillPath(burst, g);
        outline(p, burst, QColor(0x50, 0x58, 0x66, 160), 0.8);
    });
}

QImage placeBadge() {
    // Drawn in white to grey so the caller's tint colours it, with an inner ring and a gloss over
    // the upper half. The centre at 24,24 with radius 23 fills the 48 x 48 image.
    return paint(48, 48, [](QPainter& p) {
        const QPointF c(24, 24);
        QLinearGradient g(0, 1, 0, 47);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(0xB4, 0xB4, 0xB4));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 23, 23);
        p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 19, 19);
        QLinearGradient gloss(0, 2, 0, 24);
        gloss.setColorAt(0, QColor(255, 255, 255, 140));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawEllipse(QRectF(7, 3, 34, 22));
    });
}

QImage tab(bool frame) {
    // frame false draws the body; true draws the outline and accent line laid over it. The
    // outline's rectangle runs to Y 41.7, past the 38-high image, so its bottom edge is cut off
    // and the tab stays open below.
    return paint(170, 38, [frame](QPainter& p) {
        const QPainterPath shape = topRounded(QRectF(6, 1, 162, 37), 10);
        if (!frame) {
            glassFill(p, shape, 235, 0.55);
            return;
        }
        outline(p, topRounded(QRectF(6.7, 1.7, 160.6, 40), 9.3), withAlpha(frameLight(), 190), 1.4);
        QLinearGradient line(6, 0, 168, 0);
        line.setColorAt(0, withAlpha(accent(), 0));
        line.setColorAt(0.25, accent());
        line.setColorAt(0.75, accent());
        line.setColorAt(1, withAlpha(accent(), 0));
        p.fillRect(QRectF(12, 2.5, 150, 2), line);
    });
}

QImage barButton(bool frame) {
    return paint(55, 38, [frame](QPainter& p) {
        // The shape starts at X 13, leaving the left part of each 55-wide slot empty. As with tab,
        // the frame outline runs below the image, so only its top and sides show.
        const QPainterPath shape = topRounded(QRectF(13, 1, 42, 37), 10);
        if (!frame) {
            glassFill(p, shape, 235, 0.55);
            return;
        }
        outline(p, topRounded(QRectF(13.7, 1.7, 40.6, 40), 9.3), withAlpha(frameLight(), 190), 1.4);
    });
}

QImage closeIcon() {
    return paint(18, 18, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0x40, 0x40, 220));
        p.drawEllipse(QRectF(0.5, 0.5, 17, 17));
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(12, 12));
        p.drawLine(QPointF(12, 6), QPointF(6, 12));
    });
}

QImage challengeBadge() {
    return paint(34, 38, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawEllipse(QRectF(1, 3.5, 32, 33));
        QLinearGradient g(0, 2, 0, 36);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(0xB8, 0xB8, 0xB8));
        p.setBrush(g);
        p.drawEllipse(QRectF(1, 2, 32, 32));
        p.setPen(QPen(QColor(255, 255, 255), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 3.5, 29, 29));
    });
}

QImage statsOverlay() {
    return paint(22, 18, [](QPainter& p) {
        const QPainterPath plate = roundedPath(QRectF(0.5, 0.5, 21, 17), 4);
        p.fillPath(plate, QColor(0x12, 0x18, 0x24, 235));
        outline(p, plate, withAlpha(frameLight(), 190), 1.0);
        drawSymbol(p, Symbol::BarChart, QRectF(3, 1.5, 16, 15), gold(), gold());
    });
}

QImage band(int w, int h, bool topLine) {
    // A white-to-grey vertical gradient for patterns the caller tints. It is stretched only
    // horizontally, so its height is what the layout sees.
    return paint(w, h, [=](QPainter& p) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(0xA6, 0xA6, 0xA6));
        p.fillRect(QRectF(0, 0, w, h), g);
        if (topLine) p.fillRect(QRectF(0, 0, w, 1), QColor(255, 255, 255));
    });
}

QImage bandGloss() {
    return paint(40, 36, [](QPainter& p) {
        // A gloss over the upper half, a bright top line, and two dark lines in rows 34 and 35
        // that separate one 36-high row from the next.
        QLinearGradient gloss(0, 0, 0, 18);
        gloss.setColorAt(0, QColor(255, 255, 255, 90));
        gloss.setColorAt(1, QColor(255, 255, 255, 8));
        p.fillRect(QRectF(0, 0, 40, 18), gloss);
        p.fillRect(QRectF(0, 0, 40, 1), QColor(255, 255, 255, 150));
        p.fillRect(QRectF(0, 34, 40, 1), QColor(0, 0, 0, 60));
        p.fillRect(QRectF(0, 35, 40, 1), QColor(0, 0, 0, 140));
    });
}

QImage bannerEdge() {
    return paint(40, 10, [](QPainter& p) {
        // A 2-pixel accent line with an 8-pixel fading shadow below it, placed under the last
        // banner row.
        p.fillRect(QRectF(0, 0, 40, 2), accent());
        QLinearGradient shadow(0, 2, 0, 10);
        shadow.setColorAt(0, QColor(0, 0, 0, 150));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(0, 2, 40, 8), shadow);
    });
}

QImage menuHighlight() {
    return paint(380, 42, [](QPainter& p) {
        const QPainterPath shape = roundedPath(QRectF(6, 3, 368, 38), 9);
        QLinearGradient g(0, 3, 0, 41);
        g.setColorAt(0, withAlpha(accent(), 150));
        g.setColorAt(1, withAlpha(accent().darker(160), 110));
        p.fillPath(shape, g);
        outline(p, shape, withAlpha(accentLight(), 200), 1.2);
    });
}

QImage menuStripe() {
    return paint(10, 10, [](QPainter& p) {
        // Fades from opaque at the left to alpha 40 at the right.
        QLinearGradient g(0, 0, 10, 0);
        g.setColorAt(0, QColor(255, 255, 255, 255));
        g.setColorAt(1, QColor(255, 255, 255, 40));
        p.fillRect(QRectF(0, 0, 10, 10), g);
    });
}

QImage podiumCard() {
    return paint(192, 260, [](QPainter& p) {
        const QPainterPath shape = roundedPath(QRectF(1, 1, 190, 258), 16);
        glassFill(p, shape, 240, 0.3);
        outline(p, shape, withAlpha(frameLight(), 170), 1.5);
        // The window the player's photo fills (90 x 90 at 51,21).
        const QPainterPath window = roundedPath(QRectF(47, 17, 98, 98), 6);
        // The window is 4 pixels larger on every side than the 90 x 90 photo area, so a dark rim
        // and its outline show around the photo.
        p.fillPath(window, panelDeep());
        outline(p, window, withAlpha(frameLight(), 200), 1.5);
        // A faint line above the row of rating stars.
        QLinearGradient sep(10, 0, 182, 0);
        sep.setColorAt(0, QColor(255, 255, 255, 0));
        sep.setColorAt(0.5, QColor(255, 255, 255, 90));
        sep.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(10, 192, 172, 1), sep);
    });
}

QImage ratingMarks(int n) {
    // Draws n stars 16 apart, each centred in its own 16-pixel column, so the image is the 16n
    // wide the table expects for n = 1..5.
    return paint(16 * n, 20, [n](QPainter& p) {
        for (int i = 0; i < n; ++i) goldStar(p, QPointF(8 + 16 * i, 10.5), 7.6);
    });
}

QImage sideBody() {
    return paint(46, 60, [](QPainter& p) {
        // The shape starts at Y 8, leaving the top 8 rows empty.
        const QPainterPath shape = rightRounded(QRectF(0, 8, 46, 52), 14);
        glassFill(p, shape, 235, 0.5);
    });
}

QImage sideFrame() {
    return paint(30, 60, [](QPainter& p) {
        // The right part of the button's outline (the body starts 16 further left).
        QPainterPath shape = rightRounded(QRectF(-16, 8.7, 45.3, 50.6), 13.3);
        QPainterPath clip;
        clip.addRect(QRectF(0, 0, 30, 60));
        // The clip hides the part of the outline left of the image; the shape starts 16 pixels to
        // the left. Shifted by the 16-pixel draw offset, it is the body's 46 x 52 shape at 0,8
        // inset by 0.7 on each side.
        p.setClipPath(clip);
        outline(p, shape, withAlpha(frameLight(), 210), 1.4);
        QLinearGradient gloss(0, 9, 0, 30);
        gloss.setColorAt(0, QColor(255, 255, 255, 45));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillPath(rightRounded(QRectF(-16, 9, 45, 22), 13), gloss);
    });
}

QImage photoFrame() {
    // A shadow offset one pixel right and two down, the light frame, and a dark 63 x 63 square at
    // 12,6 for the photo.
    return paint(88, 88, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(QRectF(2, 3, 85, 84), 3, 3);
        QLinearGradient g(0, 0, 0, 88);
        g.setColorAt(0, QColor(0xFB, 0xFB, 0xFB));
        g.setColorAt(1, QColor(0xDC, 0xDF, 0xE4));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 85, 84), 3, 3);
        p.setBrush(QColor(0x30, 0x36, 0x40));
        p.drawRect(QRectF(12, 6, 63, 63));
    });
}

}  // namespace

// Returns a null image for a number the table lacks, for a listed number with no case here, and
// for a drawing whose size differs from the table's. buildSheet treats all three as unused
// numbers.
QImage drawPattern(int sheet, int pattern) {
    const PatternSpec* patternSpec = findSpec(sheet, pattern);
    if (!patternSpec) return {};
    QImage img;
    if (sheet == 0) {
        switch (pattern) {
        case 1: img = band(40, 36, true); break;
        case 2: img = matchBody(); break;
        case 3: img = matchFrame(); break;
        case 5: img = bandGloss(); break;
        case 6: img = bannerEdge(); break;
        case 7: img = rosette(); break;
        case 8: img = placeBadge(); break;
        case 9: img = tab(false); break;
        case 10: img = tab(true); break;
        case 14: img = barButton(false); break;
        case 15: img = barButton(true); break;
        case 16: img = closeIcon(); break;
        case 17: img = iconPattern(Symbol::Home); break;
        case 18: img = iconPattern(Symbol::Power, Qt::white, QColor(0xFF, 0x60, 0x60)); break;
        case 19: img = iconPattern(Symbol::Bracket, Qt::white, gold()); break;
        case 20: img = iconPattern(Symbol::MenuLines); break;
        case 21:
            img = paint(32, 32, [](QPainter& p) { goldStar(p, QPointF(16, 16.5), 14); });
            break;
        case 22: img = slice(rankingRow(), 0, 0, 50, 24); break;
        case 23: img = slice(rankingRow(), 50, 0, 50, 24); break;
        case 24: img = slice(rankingRow(), 100, 0, 50, 24); break;
        case 25: img = challengeBadge(); break;
        case 27: img = kindTint(); break;
        case 31: img = iconPattern(Symbol::Woman, Qt::white, QColor(0xFF, 0x7A, 0xC8)); break;
        case 32: img = iconPattern(Symbol::Man, Qt::white, accentLight()); break;
        case 33: img = statsOverlay(); break;
        case 38: img = slice(messageRow(false), 0, 0, 50, 50); break;
        case 39: img = slice(messageRow(false), 50, 0, 10, 50); break;
        case 40: img = slice(messageRow(false), 60, 0, 50, 50); break;
        case 41: img = slice(messageRow(true), 0, 0, 50, 41); break;
        case 42: img = slice(messageRow(true), 50, 0, 10, 41); break;
        case 43: img = slice(messageRow(true), 60, 0, 50, 41); break;
        case 44: img = slice(menuPanel(), 0, 0, 380, 50); break;
        case 45: img = slice(menuPanel(), 0, 50, 380, 10); break;
        case 46: img = slice(menuPanel(), 0, 60, 380, 50); break;
        case 47: img = menuHighlight(); break;
        case 48: img = menuStripe(); break;
        case 49: img = iconPattern(Symbol::BracketFill, Qt::white, gold()); break;
        case 50: img = iconPattern(Symbol::UserSwap, Qt::white, gold()); break;
        case 51: img = iconPattern(Symbol::Gear); break;
        case 52: img = iconPattern(Symbol::UserMinus, Qt::white, QColor(0xFF, 0x60, 0x60)); break;
        default: break;
        }
    } else if (sheet == 1) {
        switch (pattern) {
        case 0: img = podiumCard(); break;
        case 1: img = band(20, 66, true); break;
        // Patterns 2 to 6 hold 1 to 5 marks.
        case 2: case 3: case 4: case 5: case 6: img = ratingMarks(pattern - 1); break;
        case 7: img = sideBody(); break;
        case 8: img = sideFrame(); break;
        case 11: img = photoFrame(); break;
        default: break;
        }
    }
    if (img.isNull() || img.width() != patternSpec->width || img.height() != patternSpec->height) return {};
    return img;
}

int highestPattern(int sheet) {
    // Stays -1 for a sheet with no table entries; buildSheet then packs only the shared pixel and
    // records no patterns.
    int highest = -1;
    for (const PatternSpec& s : kPatternSpecs)
        if (s.sheet == sheet) highest = std::max(highest, s.pattern);
    return highest;
}

RgbaImage toRgba(const QImage& image) {
    // Converts to byte-ordered RGBA and copies row by row, because a QImage row may be padded past
    // width * 4 bytes; the output rows are packed without padding.
    const QImage src = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaImage out;
    out.width = src.width();
    out.height = src.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + row * static_cast<std::size_t>(y), src.constScanLine(y), row);
    return out;
}

QImage fromRgba(const RgbaImage& image) {
    // An image reported empty, or a buffer shorter than width * height * 4 bytes, yields a null
    // image before any row is copied.
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return {};
    QImage img(image.width, image.height, QImage::Format_RGBA8888);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(img.scanLine(y), image.pixels.data() + row * static_cast<std::size_t>(y), row);
    return img;
}

PackageSheet buildSheet(int sheet) {
    constexpr int kBorder = 2;  // copied edge pixels on every side
    constexpr int kGap = 1;     // transparent pixels between two bordered patterns
    constexpr int kWidth = 512;

    const int highest = highestPattern(sheet);
    struct Item {
        int pattern;
        QImage image;
        QPoint at;
    };
    std::vector<Item> items;
    for (int n = 0; n <= highest; ++n) {
        QImage img = drawPattern(sheet, n);
        // Converted to non-premultiplied ARGB to match the atlas, so pixel() and setPixel move
        // colour values unchanged.
        if (!img.isNull()) items.push_back({n, img.convertToFormat(QImage::Format_ARGB32), {}});
    }
    // The shared transparent pixel of the unused numbers.
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::transparent);
    // Pattern -1 marks the shared 1 x 1 transparent pixel.
    items.push_back({-1, pixel, {}});

    // Shelf packing, tallest first.
    std::vector<Item*> order;
    for (Item& it : items) order.push_back(&it);
    // Sorting tallest first keeps the items on one shelf close in height. The sort is stable, so
    // items of equal height keep their pattern order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Item* a, const Item* b) { return a->image.height() > b->image.height(); });
    int x = 0, y = 0, shelf = 0;
    for (Item* it : order) {
        // Each slot is the image plus a 2-pixel border on both sides and a 1-pixel gap; a 32 x 32
        // icon takes 37 x 37.
        const int w = it->image.width() + 2 * kBorder + kGap;
        const int h = it->image.height() + 2 * kBorder + kGap;
        // When a slot would pass 512, a new shelf starts below the tallest slot of the current
        // one. at is the image's top-left corner inside its border.
        if (x + w > kWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        it->at = QPoint(x + kBorder, y + kBorder);
        x += w;
        shelf = std::max(shelf, h);
    }
    // The atlas height is the next power of two at or above the last shelf's bottom.
    int height = 1;
    while (height < y + shelf) height *= 2;

    QImage atlas(kWidth, height, QImage::Format_ARGB32);
    atlas.fill(Qt::transparent);
    for (const Item& it : items) {
        const int w = it.image.width(), h = it.image.height();
        // Clamping the source coordinates repeats each edge pixel into the 2-pixel border, so a
        // filter reading just outside a pattern's rectangle finds that pattern's own edge colour.
        for (int yy = -kBorder; yy < h + kBorder; ++yy) {
            const int sy = std::clamp(yy, 0, h - 1);
            for (int xx = -kBorder; xx < w + kBorder; ++xx) {
                const int sx = std::clamp(xx, 0, w - 1);
                atlas.setPixel(it.at.x() + xx, it.at.y() + yy, it.image.pixel(sx, sy));
            }
        }
    }

    PackageSheet out;
    out.name = "sheet" + std::to_string(sheet);
    out.image = toRgba(atlas);
    // Holds one rectangle per number 0..highest. Every entry first points at the shared
    // transparent pixel, then each drawn pattern overwrites its own entry.
    out.patterns.assign(static_cast<std::size_t>(highest + 1), RectI{});
    RectI unused;
    for (const Item& it : items)
        if (it.pattern < 0) unused = {it.at.x(), it.at.y(), 1, 1};
    for (auto& r : out.patterns) r = unused;
    for (const Item& it : items)
        if (it.pattern >= 0)
            out.patterns[static_cast<std::size_t>(it.pattern)] = {it.at.x(), it.at.y(), it.image.width(), it.image.height()};
    return out;
}

}  // namespace rz::gfx
