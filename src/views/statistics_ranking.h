#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/picture.h"

namespace rz {

class ContactStore;
class RenderSurface;
class StatisticsStore;

// One place of the statistics ranking, with its texts ready to draw.
struct TTopItem {
    float X = 0;
    float Y = 0;
    float Alpha = 1;
    int UserID = 0;
    std::string Name;       // strNachname, a blank, strVorname
    std::string ScoreText;  // dwScore in decimal
    std::string PlaceText;  // "1.", "2.", ...
    int Rating = 0;         // rating class, 0..5
};

// The statistics ranking of the best-of view (ladder mode off): every player with points,
// best first, the first three on podium cards with their photos and the rest in rows below.
class StatisticsRanking {
public:
    static constexpr std::size_t kPodiumPlaces = 3;
    // Card colours of places 1, 2 and 3 (0x00BBGGRR): gold, silver, bronze.
    static constexpr std::array<std::uint32_t, kPodiumPlaces> kPodiumColours = {0x00008CBF, 0x00777777, 0x00004488};
    // The scale of a podium photo on its card (a 250-unit square becomes 90 units).
    static constexpr float kPhotoScale = 0.36f;

    // `surface` is the surface the podium photos are drawn on (their textures belong to it).
    explicit StatisticsRanking(RenderSurface* surface = nullptr);
    StatisticsRanking(const StatisticsRanking&) = delete;
    StatisticsRanking& operator=(const StatisticsRanking&) = delete;

    // Rebuilds the ranking for sex "m" or "w", or for all players when `sex` is empty, with
    // the large pictures of the first three. Fewer than three players with points give an
    // empty ranking. False (and an empty ranking) when the ranking cannot be read.
    bool Build(StatisticsStore& statistics, ContactStore& contacts, const std::string& sex);
    // Empties the ranking and the podium photos.
    void Clear();

    // Draws the ranking in the deep screen view: `fade` is the transition level, `panY` the
    // current pan's Y (the zoom and the pan's X do not move it). Allocates nothing.
    void Draw(RenderSurface& surface, float fade, float panY);

    const std::vector<TTopItem>& Items() const { return items_; }
    // `C3DTop3`: one photo holder per podium place in list order; a player without a large
    // picture has an empty one.
    int Top3Count() const { return top3Count_; }
    const Picture& Top3(int i) const { return top3_[static_cast<std::size_t>(i)]; }

private:
    void drawCard(RenderSurface& surface, std::size_t i, float fade, float panY);
    void drawRow(RenderSurface& surface, const TTopItem& item, float fade, float y);

    std::vector<TTopItem> items_;
    // Fixed holders, so a drawing back end that keys its textures by holder keeps them apart.
    std::array<Picture, kPodiumPlaces> top3_;
    int top3Count_ = 0;
};

// The square of a large picture that a podium card shows: pixels (2, 2) to (252, 252), cut to
// the picture's size, fully opaque (a photo's pure fuchsia pixels must not turn transparent).
// Empty when nothing of the picture lies inside the square.
RgbaImage PodiumPhoto(const RgbaImage& large);

}  // namespace rz
