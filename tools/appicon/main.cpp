// rizazive-appicon OUTDIR: draws the program's icon, a dartboard with a dart on a dark glass
// tile, at the sizes of the desktop's icon theme into OUTDIR/<N>x<N>/apps/rizazive.png.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

#include "gfxgen/palette.h"

namespace {

using namespace rz::gfx;

constexpr int kSizes[] = {48, 64, 128, 256};
constexpr int kSegments = 20;

// A ring between two radii, split into the board's twenty segments in two alternating colours.
void drawRing(QPainter& p, QPointF c, double inner, double outer, QColor even, QColor odd) {
    for (int i = 0; i < kSegments; ++i) {
        const double start = 90.0 - 9.0 + 18.0 * i;
        QPainterPath path;
        path.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), start);
        path.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), start, 18.0);
        path.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), start + 18.0, -18.0);
        path.closeSubpath();
        p.fillPath(path, i % 2 == 0 ? even : odd);
    }
}

QImage drawIcon(int size) {
    // Drawn at 256 and scaled, so the small sizes keep the same proportions.
    const double s = 256.0;
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient panel(0, 0, 0, s);
    panel.setColorAt(0, panelTop());
    panel.setColorAt(1, panelBottom());
    p.setPen(QPen(frameLight(), 6));
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(6, 6, s - 12, s - 12), 40, 40);

    const QPointF c(s * 0.46, s * 0.54);
    const QColor cream(0xF1, 0xE4, 0xC3), black(0x1A, 0x1A, 0x1A), red(0xD8, 0x30, 0x30), green(0x1E, 0x9E, 0x55);
    p.setPen(Qt::NoPen);
    p.setBrush(panelDeep());
    p.drawEllipse(c, 100, 100);
    drawRing(p, c, 78, 88, red, green);   // doubles
    drawRing(p, c, 50, 78, black, cream);
    drawRing(p, c, 42, 50, red, green);   // trebles
    drawRing(p, c, 14, 42, black, cream);
    p.setBrush(green);
    p.drawEllipse(c, 14, 14);
    QRadialGradient bull(c, 8);
    bull.setColorAt(0, gold());
    bull.setColorAt(1, goldDeep());
    p.setBrush(bull);
    p.drawEllipse(c, 8, 8);

    // The dart, stuck in the bull from the upper right.
    p.translate(c);
    p.rotate(-40);
    p.setBrush(frameLight());
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(18, -4), QPointF(18, 4)}));  // point
    p.setBrush(accent());
    p.drawRoundedRect(QRectF(18, -7, 60, 14), 6, 6);  // barrel
    p.setBrush(accentLight());
    p.drawPolygon(QPolygonF({QPointF(78, 0), QPointF(128, -26), QPointF(140, -26), QPointF(118, 0),
                             QPointF(140, 26), QPointF(128, 26)}));  // flight
    p.end();
    return size == 256 ? image : image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rizazive-appicon OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : kSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/rizazive.png"));
        if (!out.mkpath(folder) || !drawIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "rizazive-appicon: cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
