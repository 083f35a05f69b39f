/*
 * Presents a colour picker made of three drawn touch areas that share the dialog's state: the
 * selected swatch, the current colour, the strip of shades and the marker band. A touch on the
 * palette selects a swatch and rebuilds the strip around its colour with the marker in the middle.
 * A touch or drag on the strip takes that band's colour, and setColor does the same from outside.
 * Every change repaints all three areas. Colours are held with red in the low byte and become
 * QColor only for painting; OK ends the dialog with 1 and cancel with 3.
 */
#include "dialogs/colour_dialog.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "dialogs/small_buttons.h"
#include "host/dialog_caption.h"
#include "host/theme.h"

namespace rz {

namespace {

// The palette row by row as 0xRRGGBB.
constexpr std::array<std::uint32_t, TamColorDialog::kSwatches> kPaletteRgb = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x408040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF};

// Exchanges the low and high bytes and keeps the middle one, e.g. 0x123456 becomes 0x563412; this
// turns the high-red palette table into the low-red order the dialog keeps.
std::uint32_t swapRedBlue(std::uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Reads red from the low byte, green from the middle byte and blue from the third, ignoring the
// top byte.
QColor qColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// One component of a band: `step` bands of 2/141 of the way from white or black.
int component(int c, int band) {
    // Worked with c = 0: band 0 gives 255 - 510/141 = 252 and band 70 gives 255 - 36210/141 = -1,
    // which is clamped to 0. Above the middle the value runs from near white towards c. Below it,
    // band 72 with c = 255 gives 68*510/141 = 245, and the last band gives 0.
    int value = 0;
    if (band < TamColorDialog::kBandsAbove)
        value = 255 - (band + 1) * 2 * (255 - c) / 141;
    else if (band == TamColorDialog::kMiddleBand)
        value = c;
    else
        value = (TamColorDialog::kBands - 1 - band) * 2 * c / 141;
    return std::clamp(value, 0, 255);
}

// A drawn touch area of the picker.
class PaintArea : public QWidget {
public:
    using Paint = std::function<void(QPainter&)>;
    using Touch = std::function<void(QPoint)>;
    // drag decides whether moving with the button held reports further touches; the palette passes
    // false and the strip true.
    PaintArea(QWidget* parent, Paint paint, Touch touch, bool drag)
        : QWidget(parent), paint_(std::move(paint)), touch_(std::move(touch)), drag_(drag) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paint_(p);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // pressed_ lets moves report only between a press and its release.
        pressed_ = true;
        if (touch_) touch_(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (pressed_ && drag_ && touch_) touch_(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent*) override { pressed_ = false; }

private:
    Paint paint_;
    Touch touch_;
    bool drag_;
    bool pressed_ = false;
};

}  // namespace

std::uint32_t TamColorDialog::paletteColor(int index) {
    // An index out of range is clamped to the first or last swatch instead of reading past the
    // table.
    return swapRedBlue(kPaletteRgb[static_cast<std::size_t>(std::clamp(index, 0, kSwatches - 1))]);
}

TamColorDialog::TamColorDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("amColorDialog"));
    setWindowTitle(QStringLiteral("Select color"));
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics.margin, metrics.margin / 2, metrics.margin, metrics.margin);
    layout->setSpacing(metrics.spacing);
    layout->addWidget(new DialogCaption(*this));

    auto* row = new QHBoxLayout();
    row->setSpacing(metrics.margin);
    palette_ = new PaintArea(
        this,
        [this](QPainter& p) {
            for (int i = 0; i < kSwatches; ++i) {
                // Swatches are laid out row by row: index 10 is column 2 of row 1, with its cell
                // at (84, 42).
                const QRect r((i % kColumns) * kSwatchSide, (i / kColumns) * kSwatchSide, kSwatchSide, kSwatchSide);
                p.fillRect(r.adjusted(3, 3, -3, -3), qColor(paletteColor(i)));
                // The selected swatch gets a white frame with a thinner black frame inside it, so
                // the mark stands out on light and dark swatches alike.
                if (i == selected_) {
                    p.setPen(QPen(Qt::white, 3));
                    p.drawRect(r.adjusted(2, 2, -2, -2));
                    p.setPen(QPen(Qt::black, 1));
                    p.drawRect(r.adjusted(4, 4, -4, -4));
                }
            }
        },
        [this](QPoint at) {
            const int column = at.x() / kSwatchSide;
            const int line = at.y() / kSwatchSide;
            if (column >= 0 && column < kColumns && line >= 0 && line < kSwatches / kColumns)
                selectSwatch(line * kColumns + column);
        },
        false);
    palette_->setObjectName(QStringLiteral("ppPalette"));
    palette_->setFixedSize(kColumns * kSwatchSide, kSwatches / kColumns * kSwatchSide);
    row->addWidget(palette_, 0, Qt::AlignTop);

    // The strip's left kPointer pixels hold the marker triangle, and the bands fill the rest of
    // its width.
    constexpr int kStripWidth = 44;
    constexpr int kPointer = 12;
    stripView_ = new PaintArea(
        this,
        [this](QPainter& p) {
            for (int band = 0; band < kBands; ++band)
                p.fillRect(kPointer, band * kBandHeight, kStripWidth - kPointer, kBandHeight, qColor(strip_[static_cast<std::size_t>(band)]));
            // The pointer tip sits at the middle of the marked band, e.g. band 71 is at y = 143.
            const int y = marker_ * kBandHeight + kBandHeight / 2;
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::white);
            p.setPen(Qt::black);
            const QPointF pointer[3] = {QPointF(0, y - 6), QPointF(kPointer - 1, y), QPointF(0, y + 6)};
            p.drawPolygon(pointer, 3);
        },
        [this](QPoint at) {
            const int band = at.y() / kBandHeight;
            // The y >= 0 test is needed because integer division would send y = -1 to band 0.
            if (at.y() >= 0 && band < kBands) pickBand(band);
        },
        true);
    stripView_->setObjectName(QStringLiteral("ppStrip"));
    // Two pixels for each of the 141 bands make the strip 282 pixels high.
    stripView_->setFixedSize(kStripWidth, kBands * kBandHeight);
    row->addWidget(stripView_, 0, Qt::AlignTop);
    layout->addLayout(row);

    preview_ = new PaintArea(this, [this](QPainter& p) { p.fillRect(preview_->rect(), qColor(color_)); }, {}, false);
    preview_->setObjectName(QStringLiteral("ppPreview"));
    preview_->setFixedHeight(metrics.touch);
    layout->addWidget(preview_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto [ok, cancel] = AddOkCancel(this, buttons, false);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(3); });
    // Builds the first strip for the initial black swatch, which uses the grey base and puts the
    // marker at the bottom band.
    buildStrip();
}

void TamColorDialog::setColor(std::uint32_t color) {
    // The top byte is dropped, so 0xFF0000FF is stored as 0x0000FF.
    color_ = color & 0xFFFFFF;
    // Scanning from the end picks the later place of a colour that occurs twice. A colour that is
    // not in the palette keeps the selected swatch, the strip is rebuilt from that swatch, and
    // only the current colour changes.
    for (int i = kSwatches - 1; i >= 0; --i) {
        if (paletteColor(i) == color_) {
            selected_ = i;
            marker_ = kMiddleBand;
            break;
        }
    }
    buildStrip();
    changed();
}

void TamColorDialog::selectSwatch(int index) {
    if (index < 0 || index >= kSwatches) return;
    selected_ = index;
    // Picking a swatch puts the marker back on the middle band, where the swatch's own colour
    // sits; buildStrip then moves it for black and white.
    color_ = paletteColor(index);
    marker_ = kMiddleBand;
    buildStrip();
    changed();
}

void TamColorDialog::pickBand(int band) {
    if (band < 0 || band >= kBands) return;
    marker_ = band;
    // The band's shade is already in low-red order, so it is taken without a swap.
    color_ = strip_[static_cast<std::size_t>(band)];
    changed();
}

void TamColorDialog::buildStrip() {
    std::uint32_t base = paletteColor(selected_);
    // Black and white would give a flat strip, so they shade a mid grey instead, and the marker
    // goes to the bottom for black and to the top for white.
    if (selected_ == kBlackIndex || selected_ == kWhiteIndex) {
        marker_ = selected_ == kBlackIndex ? kBands - 1 : 0;
        base = 0x808080;
    }
    for (int band = 0; band < kBands; ++band) {
        // Each channel is shaded on its own by component with the same band, and the three are
        // packed back with red in the low byte.
        const int r = component(static_cast<int>(base & 0xFF), band);
        const int g = component(static_cast<int>((base >> 8) & 0xFF), band);
        const int b = component(static_cast<int>((base >> 16) & 0xFF), band);
        strip_[static_cast<std::size_t>(band)] =
            static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
    }
}

void TamColorDialog::changed() {
    // All three areas repaint because one change can move the swatch frame, the strip and the
    // preview together.
    palette_->update();
    stripView_->update();
    preview_->update();
}

}  // namespace rz
