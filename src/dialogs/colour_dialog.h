#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

namespace rz {

// The colour picker (caption "Select color"): 48 swatches in 6 rows of 8, a shade strip from
// white through the selected swatch's colour to black with a marker, and a preview bar.
// Colours are 0x00BBGGRR (red in the low byte), as the machines store them.
//
// Object names: "ppPalette", "ppStrip", "ppPreview", "btnOK", "btnCancel".
class TamColorDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSwatches = 48;
    static constexpr int kColumns = 8;
    static constexpr int kBandsAbove = 71;  // white at the top down to the colour
    static constexpr int kBandsBelow = 69;  // from the colour down to black
    static constexpr int kBands = kBandsAbove + 1 + kBandsBelow;
    static constexpr int kMiddleBand = kBandsAbove;
    static constexpr int kBlackIndex = 40;
    static constexpr int kWhiteIndex = 47;

    explicit TamColorDialog(QWidget* parent = nullptr);

    // The start colour: the current colour; a palette colour (its later place when it occurs
    // twice) becomes the selected swatch.
    void setColor(std::uint32_t color);
    std::uint32_t color() const { return color_; }

    int selectedIndex() const { return selected_; }
    int markerBand() const { return marker_; }
    std::uint32_t bandColor(int band) const { return strip_[static_cast<std::size_t>(band)]; }
    static std::uint32_t paletteColor(int index);

    // The operator's actions: a touch on a swatch, a touch or drag on the strip at a band.
    void selectSwatch(int index);
    void pickBand(int band);

    // Pixel geometry of the touch areas, for the widgets and the tests.
    static constexpr int kSwatchSide = 42;
    static constexpr int kBandHeight = 2;

private:
    void buildStrip();
    void changed();

    std::uint32_t color_ = 0;
    int selected_ = kBlackIndex;
    int marker_ = kBands - 1;
    std::array<std::uint32_t, kBands> strip_{};
    QWidget* palette_;
    QWidget* stripView_;
    QWidget* preview_;
};

}  // namespace rz
