/*
 * Draws flat vector icons with a QPainter into any box the caller gives. Every shape is laid out
 * on a 24×24 design grid: drawSymbol saves the painter, maps the box onto that grid, runs one
 * switch case for the requested Symbol, and restores the painter at the end, so the caller's pen,
 * brush and transform come back unchanged. The helpers and starPath build shapes that several
 * cases share, in the same grid units. Colour c carries the main shape; accent fills cut-outs,
 * inner details and the small badges drawn beside a figure.
 */
#include "symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace rz::gfx {
namespace {

// Round caps and joins give stroke ends and corners rounded tips, such as the ends of the check
// mark and cross.
QPen strokePen(const QColor& c, qreal w) {
    QPen pen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// Fills a disc with no outline. It leaves the painter's pen at NoPen and its brush at c, so any
// case that draws after calling it sets its own pen and brush again.
void head(QPainter& p, QPointF centre, qreal r, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, r, r);
}

// Head and shoulders of a person, within x 2..22.
void person(QPainter& p, const QColor& c, qreal dx = 0) {
    // The head spans x 7.5..16.5 and the shoulders span x 3..21, both shifted by dx. With dx -2.5
    // the figure covers x 0.5..18.5, which leaves the right-hand corner free for a badge.
    head(p, {12 + dx, 7.5}, 4.5, c);
    QPainterPath body;
    body.moveTo(3 + dx, 22);
    body.cubicTo(3 + dx, 15.5, 7 + dx, 13, 12 + dx, 13);
    body.cubicTo(17 + dx, 13, 21 + dx, 15.5, 21 + dx, 22);
    body.closeSubpath();
    p.fillPath(body, c);
}

// The arrow is built pointing up around the origin, with its tip at y -9.5 and its stem ending at
// y 9. It is then moved to the grid centre and rotated clockwise on screen, so 90 points right.
// save/restore keeps the rotation from reaching later drawing.
void arrow(QPainter& p, const QColor& c, qreal angleDeg) {
    p.save();
    p.translate(12, 12);
    p.rotate(angleDeg);
    QPainterPath a;
    a.moveTo(0, -9.5);
    a.lineTo(8.5, -0.5);
    a.lineTo(3.5, -0.5);
    a.lineTo(3.5, 9);
    a.lineTo(-3.5, 9);
    a.lineTo(-3.5, -0.5);
    a.lineTo(-8.5, -0.5);
    a.closeSubpath();
    p.fillPath(a, c);
    p.restore();
}


// Leaves a 2.2-wide pen in colour c on the painter; both bracket cases replace it before drawing
// their badge.
void bracketLines(QPainter& p, const QColor& c) {
    p.setPen(strokePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    // Four entries meet in two matches, which meet in the final.
    p.drawLine(QPointF(2, 4), QPointF(7, 4));
    p.drawLine(QPointF(2, 10), QPointF(7, 10));
    p.drawLine(QPointF(7, 4), QPointF(7, 10));
    p.drawLine(QPointF(2, 14), QPointF(7, 14));
    p.drawLine(QPointF(2, 20), QPointF(7, 20));
    p.drawLine(QPointF(7, 14), QPointF(7, 20));
    // The second round starts at y 7 and y 17, the midpoints of the first-round pairs 4..10 and
    // 14..20.
    p.drawLine(QPointF(7, 7), QPointF(12, 7));
    p.drawLine(QPointF(7, 17), QPointF(12, 17));
    p.drawLine(QPointF(12, 7), QPointF(12, 17));
    // The final stub stops at x 16, which leaves x 16..24 for the badge that Bracket and
    // BracketFill add.
    p.drawLine(QPointF(12, 12), QPointF(16, 12));
}

}  // namespace

// Makes ten vertices 36° apart, alternating between the outer and inner radius and starting at
// -90°, which is straight up when y points down. So i=0 lands at (c.x, c.y - outer), i=1 is an
// inner vertex at -54°, and the result is a five-pointed star with one point at the top.
QPainterPath starPath(QPointF c, qreal outer, qreal inner) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

// Scaling by box size / 24 maps grid units onto the box. A 48×48 box doubles every coordinate and
// every pen width, and a box that is not square stretches the icon.
void drawSymbol(QPainter& p, Symbol symbol, const QRectF& box, const QColor& c, const QColor& accent) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    // Paths drawn with drawPath are filled with the current brush. Clearing it keeps open strokes
    // such as the check mark from being filled in as closed shapes.
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::Check: {
        p.setPen(strokePen(c, 3.6));
        QPainterPath path;
        path.moveTo(4, 12.5);
        path.lineTo(9.5, 18);
        path.lineTo(20, 6);
        p.drawPath(path);
        break;
    }
    case Symbol::Cross:
        p.setPen(strokePen(c, 3.6));
        p.drawLine(QPointF(5.5, 5.5), QPointF(18.5, 18.5));
        p.drawLine(QPointF(18.5, 5.5), QPointF(5.5, 18.5));
        break;
    case Symbol::Plus:
        p.setPen(strokePen(c, 3.8));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case Symbol::Trash: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The wide bar is the lid and the small rectangle above it is the handle; the bin body
        // below is a tapered quad.
        p.drawRoundedRect(QRectF(3, 4.5, 18, 3), 1, 1);
        p.drawRoundedRect(QRectF(9, 2, 6, 3.5), 1, 1);
        QPainterPath bin;
        bin.moveTo(5, 9);
        bin.lineTo(19, 9);
        bin.lineTo(17.5, 22);
        bin.lineTo(6.5, 22);
        bin.closeSubpath();
        p.fillPath(bin, c);
        // Two thin accent lines, slightly converging, sit on top of the body as slots.
        p.setPen(strokePen(accent, 1.4));
        p.drawLine(QPointF(9.5, 12), QPointF(9.8, 19));
        p.drawLine(QPointF(14.5, 12), QPointF(14.2, 19));
        break;
    }
    case Symbol::Pencil: {
        // The pencil is drawn upright around the grid centre and then rotated 45° clockwise. Its
        // accent end cap at the top ends up at the upper right, and its tip at y 5..11 ends up at
        // the lower left.
        p.translate(12, 12);
        p.rotate(45);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(-3.2, -10, 6.4, 14));
        p.setBrush(accent);
        p.drawRect(QRectF(-3.2, -11.5, 6.4, 2.5));
        QPainterPath tip;
        tip.moveTo(-3.2, 5);
        tip.lineTo(3.2, 5);
        tip.lineTo(0, 11);
        tip.closeSubpath();
        p.fillPath(tip, c);
        break;
    }
    case Symbol::Folder: {
        QPainterPath back;
        back.addRoundedRect(QRectF(2, 4, 20, 16), 2, 2);
        back.addRoundedRect(QRectF(2, 3, 9, 4), 1.5, 1.5);
        // Both rounded rects sit in one path, and QPainterPath's default odd-even fill would leave
        // their overlap (x 2..11, y 4..7) as a hole. simplified() merges them into a single
        // outline before the darker fill. The front flap is painted afterwards so it covers the
        // lower part.
        p.fillPath(back.simplified(), c.darker(130));
        QPainterPath front;
        front.moveTo(2, 20);
        front.lineTo(5, 9);
        front.lineTo(23, 9);
        front.lineTo(20, 20);
        front.closeSubpath();
        p.fillPath(front, c);
        break;
    }
    case Symbol::Disk: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
        // The accent shutter at the top and the accent label below are cut out of the body; the
        // narrow c-coloured rectangle is then painted back inside the shutter.
        p.setBrush(accent);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRoundedRect(QRectF(6, 13, 12, 8), 1, 1);
        p.setBrush(c);
        p.drawRect(QRectF(13.5, 4, 2.2, 4));
        break;
    }
    case Symbol::User:
        person(p, c);
        break;
    case Symbol::UserPlus:
        person(p, c, -2.5);
        // A plus badge at x 15.5..23.5; UserMinus draws only its horizontal bar.
        p.setPen(strokePen(accent, 2.8));
        p.drawLine(QPointF(19.5, 2.5), QPointF(19.5, 10.5));
        p.drawLine(QPointF(15.5, 6.5), QPointF(23.5, 6.5));
        break;
    case Symbol::UserMinus:
        person(p, c, -2.5);
        p.setPen(strokePen(accent, 2.8));
        p.drawLine(QPointF(15.5, 6.5), QPointF(23.5, 6.5));
        break;
    case Symbol::UserSwap: {
        person(p, c, -3);
        p.setPen(strokePen(accent, 2.2));
        // Two arrows in accent: the upper one points right with its barb at (22, 4.5), and the
        // lower one points left with its barb at (15, 9.5).
        p.drawLine(QPointF(15, 4.5), QPointF(22, 4.5));
        p.drawLine(QPointF(19.5, 2), QPointF(22, 4.5));
        p.drawLine(QPointF(22, 9.5), QPointF(15, 9.5));
        p.drawLine(QPointF(17.5, 12), QPointF(15, 9.5));
        break;
    }
    case Symbol::Camera: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2, 7, 20, 14), 3, 3);
        p.drawRoundedRect(QRectF(8, 4, 8, 5), 1.5, 1.5);
        p.setBrush(accent);
        // Painting order makes the lens: an accent disc first, then a smaller c disc over its
        // centre, which leaves an accent ring.
        p.drawEllipse(QPointF(12, 14), 4.6, 4.6);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 14), 2.4, 2.4);
        break;
    }
    case Symbol::Search:
        p.setPen(strokePen(c, 3));
        // The accent brush fills the inside of the lens while the c pen draws its rim. The handle
        // is drawn with a thicker pen.
        p.setBrush(accent);
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.setPen(strokePen(c, 4));
        p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
        break;
    case Symbol::ArrowUp: arrow(p, c, 0); break;
    case Symbol::ArrowRight: arrow(p, c, 90); break;
    case Symbol::ArrowDown: arrow(p, c, 180); break;
    case Symbol::ArrowLeft: arrow(p, c, 270); break;
    case Symbol::Refresh: {
        p.setPen(strokePen(c, 3));
        // Angles are in 1/16 degree: the arc starts at 60° and runs 270° counter-clockwise,
        // leaving a 90° gap at the upper right where the filled arrowhead sits.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 270 * 16);
        QPainterPath head2;
        head2.moveTo(13, 1.5);
        head2.lineTo(19.5, 5.5);
        head2.lineTo(13.5, 10.5);
        head2.closeSubpath();
        p.fillPath(head2, c);
        break;
    }
    case Symbol::Gear: {
        QPainterPath gear;
        // Eight teeth 45° apart, each a rounded rect from radius 5 to 11 above the origin, are
        // moved to the centre and rotated. The ring of radius 7.8 covers the inner ends of the
        // teeth, so the union is one outline, and the hole of radius 3.2 is subtracted last.
        for (int i = 0; i < 8; ++i) {
            QPainterPath tooth;
            tooth.addRoundedRect(QRectF(-2.6, -11, 5.2, 6), 1, 1);
            QTransform t;
            t.translate(12, 12);
            t.rotate(45.0 * i);
            gear = gear.united(t.map(tooth));
        }
        QPainterPath ring;
        ring.addEllipse(QPointF(12, 12), 7.8, 7.8);
        gear = gear.united(ring);
        QPainterPath hole;
        hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
        p.fillPath(gear.subtracted(hole), c);
        break;
    }
    case Symbol::Question: {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // The accent disc is the background; the glyph, an open curve plus a dot, is drawn over it
        // in c.
        p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
        p.setPen(strokePen(c, 2.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath q;
        q.moveTo(8.5, 9);
        q.cubicTo(8.5, 4.5, 15.5, 4.5, 15.5, 9);
        q.cubicTo(15.5, 12, 12, 12, 12, 14.5);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 18.3), 1.7, 1.7);
        break;
    }
    case Symbol::Info: {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 7), 1.9, 1.9);
        p.drawRoundedRect(QRectF(10.3, 10, 3.4, 8.5), 1, 1);
        break;
    }
    case Symbol::Warning: {
        QPainterPath tri;
        tri.moveTo(12, 2);
        tri.lineTo(23, 21.5);
        tri.lineTo(1, 21.5);
        tri.closeSubpath();
        // Stroking the triangle with an accent pen that has round joins, on top of filling it,
        // rounds off its corners.
        p.setPen(strokePen(accent, 1.5));
        p.setBrush(accent);
        p.drawPath(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(10.6, 8, 2.8, 7.5), 1, 1);
        p.drawEllipse(QPointF(12, 18.3), 1.6, 1.6);
        break;
    }
    case Symbol::Calendar: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2.5, 4, 19, 18), 2.5, 2.5);
        p.setBrush(accent);
        p.drawRect(QRectF(4.5, 10, 15, 10));
        p.setBrush(c);
        // Two rows of three 3×3 cells. For example, k=2, r=1 gives x 15..18 and y 15.8..18.8,
        // inside the accent panel at x 4.5..19.5, y 10..20.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) p.drawRect(QRectF(6 + 4.5 * k, 11.5 + 4.3 * r, 3, 3));
        p.drawRoundedRect(QRectF(6.5, 1.5, 2.5, 5), 1, 1);
        p.drawRoundedRect(QRectF(15, 1.5, 2.5, 5), 1, 1);
        break;
    }
    case Symbol::Lock: {
        p.setPen(strokePen(c, 3));
        // The ellipse spans y 2.5..15.5, so its centre is at y 9. The upper half-arc ends at y 9,
        // and the two short legs carry it down to y 11, just inside the body, which starts at y
        // 10.5.
        p.drawArc(QRectF(6.5, 2.5, 11, 13), 0, 180 * 16);
        p.drawLine(QPointF(6.5, 9), QPointF(6.5, 11));
        p.drawLine(QPointF(17.5, 9), QPointF(17.5, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(3.5, 10.5, 17, 12), 2.5, 2.5);
        p.setBrush(accent);
        p.drawEllipse(QPointF(12, 15.5), 2, 2);
        p.drawRect(QRectF(11.2, 16, 1.6, 3.5));
        break;
    }
    case Symbol::Trophy: {
        p.setPen(strokePen(c, 2.2));
        // The left handle is the left half of its ellipse (start 90°, span 180°), and the right
        // handle is the right half (start 270°, span 180°).
        p.drawArc(QRectF(1.5, 4, 7, 8), 90 * 16, 180 * 16);
        p.drawArc(QRectF(15.5, 4, 7, 8), 270 * 16, 180 * 16);
        QPainterPath cup;
        cup.moveTo(5, 3);
        cup.lineTo(19, 3);
        cup.cubicTo(19, 11, 16, 14.5, 12, 14.5);
        cup.cubicTo(8, 14.5, 5, 11, 5, 3);
        cup.closeSubpath();
        p.fillPath(cup, c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(10.8, 14, 2.4, 4));
        p.drawRoundedRect(QRectF(6.5, 18, 11, 4), 1, 1);
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(7.5, 4.5, 2.2, 6), 1, 1);
        break;
    }
    case Symbol::Target: {
        p.setPen(Qt::NoPen);
        // The discs go from largest to smallest, alternating colours. Each one covers the centre
        // of the one before it, which leaves concentric rings.
        const QColor ring[] = {c, accent, c, accent};
        const qreal radii[] = {10.5, 7.8, 5.1, 2.4};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(ring[i]);
            p.drawEllipse(QPointF(12, 12), radii[i], radii[i]);
        }
        break;
    }
    case Symbol::Home: {
        QPainterPath h;
        h.moveTo(12, 2.5);
        h.lineTo(22.5, 12);
        h.lineTo(19.5, 12);
        h.lineTo(19.5, 21.5);
        h.lineTo(14.5, 21.5);
        h.lineTo(14.5, 15);
        h.lineTo(9.5, 15);
        h.lineTo(9.5, 21.5);
        h.lineTo(4.5, 21.5);
        h.lineTo(4.5, 12);
        h.lineTo(1.5, 12);
        h.closeSubpath();
        p.fillPath(h, c);
        break;
    }
    case Symbol::MenuLines:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Three bars at y 4.5, 11 and 17.5, each 2.8 high.
        for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(3, 4.5 + 6.5 * i, 18, 2.8), 1.4, 1.4);
        break;
    case Symbol::Star:
        p.fillPath(starPath({12, 12.8}, 11, 4.6), c);
        // A smaller accent star on the same centre sits inside the main star.
        p.fillPath(starPath({12, 12.8}, 5.5, 2.3), accent);
        break;
    case Symbol::Power:
        p.setPen(strokePen(c, 3));
        // The arc starts at 120° and runs 300°, leaving a 60° gap centred on the top (90°), where
        // the vertical line passes through.
        p.drawArc(QRectF(3.5, 4.5, 17, 17), 120 * 16, 300 * 16);
        p.drawLine(QPointF(12, 2.5), QPointF(12, 11.5));
        break;
    case Symbol::Bracket:
        bracketLines(p, c);
        p.setPen(strokePen(accent, 2.8));
        p.drawLine(QPointF(19.5, 8), QPointF(19.5, 16));
        p.drawLine(QPointF(15.5, 12), QPointF(23.5, 12));
        break;
    case Symbol::BracketFill:
        bracketLines(p, c);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QPointF(19.5, 12), 3.6, 3.6);
        break;
    case Symbol::Woman: {
        head(p, {12, 6}, 4.2, c);
        QPainterPath dress;
        dress.moveTo(12, 10.5);
        dress.cubicTo(15, 10.5, 16, 12, 16.5, 14);
        dress.lineTo(19, 21);
        dress.lineTo(5, 21);
        dress.lineTo(7.5, 14);
        dress.cubicTo(8, 12, 9, 10.5, 12, 10.5);
        dress.closeSubpath();
        p.fillPath(dress, c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Two short legs below the hem, from y 20 to 23.5.
        p.drawRect(QRectF(9, 20, 2.2, 3.5));
        p.drawRect(QRectF(12.8, 20, 2.2, 3.5));
        break;
    }
    case Symbol::Man: {
        head(p, {12, 6}, 4.2, c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(6.5, 10.5, 11, 8.5), 3, 3);
        p.drawRect(QRectF(8, 17, 3.5, 6.5));
        p.drawRect(QRectF(12.5, 17, 3.5, 6.5));
        break;
    }
    case Symbol::BarChart:
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(3, 12, 5, 10), 1, 1);
        p.drawRoundedRect(QRectF(9.5, 5, 5, 17), 1, 1);
        p.drawRoundedRect(QRectF(16, 9, 5, 13), 1, 1);
        break;
    }
    // Undoes this call's transform, pen, brush and antialiasing settings.
    p.restore();
}

}  // namespace rz::gfx
