/*
 * Builds and draws the statistics ranking. Build reads the ranked rows and turns each into a
 * TTopItem with display texts and a fixed position. It also loads the large pictures of the first
 * three through PodiumPhoto into the podium holders. Draw renders the three podium cards and then
 * only the visible rows, while a ScreenDepth holds screen depths on the first two sheets and
 * fonts. With fewer than three items Draw only sets the view.
 */
#include "views/statistics_ranking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "db/contact_store.h"
#include "db/statistics_store.h"
#include "render/render_surface.h"
#include "views/player_pictures.h"

namespace rz {

namespace {

// The photo square of a large picture (the photo dialog makes 256 x 256 pictures).
constexpr int kPhotoLeft = 2;
constexpr int kPhotoTop = 2;
constexpr int kPhotoRight = 252;
constexpr int kPhotoBottom = 252;

// Card and row geometry.
constexpr float kCardHeight = 260;
constexpr float kRowHeight = 30;
constexpr float kScreenBottom = 600;
// Row k (from 3 on) sits at 260 + 28 * k, so the first row under the podium is at 344; the step is
// 2 units less than the kRowHeight used for culling.
constexpr float kRowStart = 260;
constexpr float kRowStep = 28;
constexpr float kRowX = 200;
// Positions of places 1, 2 and 3: the first card in the middle and 20 units higher, the second to
// its left, the third to its right.
constexpr std::array<std::array<float, 2>, 3> kCardPositions = {{{308, 30}, {78, 50}, {538, 50}}};

constexpr int kMaxRating = 5;

// The ranking sits on the screen, not in the tree: while it draws, its sheets and fonts take
// the screen depth, so a deep zoom cannot push them past the far plane of the screen view.
class ScreenDepth {
public:
    // Saves the depths of sheets 0 and 1 and fonts 0 and 1, then sets the sheets to 0 and the
    // fonts to 1; the surface must have at least two of each, which Draw checks before making one.
    explicit ScreenDepth(RenderSurface& surface) : surface_(surface) {
        for (int i = 0; i < 2; ++i) {
            sheetZ_[static_cast<std::size_t>(i)] = surface.Sheet(i).ZAxis;
            fontZ_[static_cast<std::size_t>(i)] = surface.Font(i).ZAxis;
            surface.Sheet(i).ZAxis = 0;
            surface.Font(i).ZAxis = 1;
        }
    }
    // Restores the saved depths, so whatever draws after the ranking keeps its own.
    ~ScreenDepth() {
        for (int i = 0; i < 2; ++i) {
            surface_.Sheet(i).ZAxis = sheetZ_[static_cast<std::size_t>(i)];
            surface_.Font(i).ZAxis = fontZ_[static_cast<std::size_t>(i)];
        }
    }
    ScreenDepth(const ScreenDepth&) = delete;
    ScreenDepth& operator=(const ScreenDepth&) = delete;

private:
    RenderSurface& surface_;
    std::array<float, 2> sheetZ_{};
    std::array<float, 2> fontZ_{};
};

}  // namespace

RgbaImage PodiumPhoto(const RgbaImage& large) {
    RgbaImage photo;
    // An image whose pixel vector is not exactly width * height * 4 bytes gives an empty photo, so
    // the row copies below stay inside the source.
    if (large.width <= 0 || large.height <= 0 ||
        large.pixels.size() != static_cast<std::size_t>(large.width) * static_cast<std::size_t>(large.height) * 4) {
        return photo;
    }
    // The crop runs from (2, 2) to at most (252, 252): a 256 x 256 picture gives 250 x 250, a 100
    // x 100 one gives 98 x 98, and a picture 2 pixels wide or less gives nothing.
    const int right = std::min(kPhotoRight, large.width);
    const int bottom = std::min(kPhotoBottom, large.height);
    if (right <= kPhotoLeft || bottom <= kPhotoTop) return photo;

    photo.width = right - kPhotoLeft;
    photo.height = bottom - kPhotoTop;
    const auto rowBytes = static_cast<std::size_t>(photo.width) * 4;
    const auto sourceRowBytes = static_cast<std::size_t>(large.width) * 4;
    photo.pixels.resize(rowBytes * static_cast<std::size_t>(photo.height));
    for (int y = 0; y < photo.height; ++y) {
        const std::uint8_t* from = large.pixels.data() + sourceRowBytes * static_cast<std::size_t>(y + kPhotoTop) +
                                   static_cast<std::size_t>(kPhotoLeft) * 4;
        std::memcpy(photo.pixels.data() + rowBytes * static_cast<std::size_t>(y), from, rowBytes);
    }
    // The card shows the whole square: no pixel may be keyed out as transparent, so pure
    // fuchsia moves by one step of red and every pixel becomes opaque.
    for (std::size_t i = 0; i + 3 < photo.pixels.size(); i += 4) {
        std::uint8_t* px = photo.pixels.data() + i;
        if (px[0] == 0xFF && px[1] == 0x00 && px[2] == 0xFF) px[0] = 0xFE;
        px[3] = 0xFF;
    }
    return photo;
}

// Every holder gets the surface and photo scale up front; Build only fills their images.
StatisticsRanking::StatisticsRanking(RenderSurface* surface) {
    for (Picture& holder : top3_) {
        holder.setSurface(surface);
        holder.Scale = kPhotoScale;
    }
}

void StatisticsRanking::Clear() {
    items_.clear();
    for (Picture& holder : top3_) {
        holder.Clear();
        holder.Tag = 0;
    }
    top3Count_ = 0;
}

bool StatisticsRanking::Build(StatisticsStore& statistics, ContactStore& contacts, const std::string& sex) {
    Clear();
    // Rows whose contact no longer exists are not returned, so they take no place number.
    std::vector<RankedPlayer> rows;
    if (!statistics.ranking(sex, rows)) return false;
    if (rows.size() < kPodiumPlaces) return true;  // no ranking is shown with fewer than three

    items_.reserve(rows.size());
    int place = 1;
    for (const RankedPlayer& row : rows) {
        TTopItem item;
        item.UserID = row.statistics.idxUserID;
        item.Name.reserve(row.strNachname.size() + 1 + row.strVorname.size());
        item.Name.append(row.strNachname).append(" ").append(row.strVorname);
        item.ScoreText = std::to_string(row.statistics.dwScore);
        item.PlaceText = std::to_string(place) + ".";
        // Ratings outside 0..5 are clamped, so the rating sprites picked while drawing stay within
        // the six marks counts.
        item.Rating = static_cast<int>(std::clamp<std::int64_t>(row.statistics.dwWertung, 0, kMaxRating));

        // Each of the first three places takes the next holder; its Tag is set even when the
        // player has no usable picture, which leaves an empty holder for that place.
        if (place <= static_cast<int>(kPodiumPlaces)) {
            Picture& holder = top3_[static_cast<std::size_t>(top3Count_++)];
            holder.Tag = item.UserID;
            RgbaImage large;
            if (LoadLargePicture(contacts, item.UserID, large)) {
                const RgbaImage photo = PodiumPhoto(large);
                if (!photo.empty()) holder.LoadFromBitmap(photo);
            }
        }
        items_.push_back(std::move(item));
        ++place;
    }

    // Positions are set once every item exists: the first three take the card positions, every
    // later index k the row formula, so Y grows with k, as Draw's partition_point needs.
    for (std::size_t k = 0; k < items_.size(); ++k) {
        TTopItem& item = items_[k];
        if (k < kPodiumPlaces) {
            item.X = kCardPositions[k][0];
            item.Y = kCardPositions[k][1];
        } else {
            item.X = kRowX;
            item.Y = kRowStart + kRowStep * static_cast<float>(k);
        }
        item.Alpha = 1;
    }
    return true;
}

void StatisticsRanking::drawCard(RenderSurface& surface, std::size_t i, float fade, float panY) {
    const TTopItem& item = items_[i];
    const float x = item.X;
    const float y = item.Y + panY;
    // Cards that lie wholly above the screen or below its 600 units are skipped.
    if (y + kCardHeight < 0 || y > kScreenBottom) return;

    SpriteSheet& cards = surface.Sheet(1);
    cards.SetColor(1, 1, 1, fade);
    cards.Draw(0, x, y);
    cards.SetColorRGB(kPodiumColours[i], fade);
    cards.DrawScaled(1, x + 6, y + 120, 9, 0.9f);

    const int marks = item.Rating;
    if (marks > 0) {
        // Marks are 32 units apart and centred in 180 units starting at x + 6: three marks start
        // (180 - 96) / 2 + 6 = 48 units in, with integer division.
        float markX = x + static_cast<float>((180 - 32 * marks) / 2 + 6);
        for (int m = 0; m < marks; ++m) {
            surface.Sheet(0).Draw(21, markX, y + 202);
            markX += 32;
        }
    }

    surface.Font(1).TextOut(item.ScoreText, 2, x + 96, y + 150);
    surface.Font(0).TextOut(item.Name, 2, x + 96, y + 125);

    if (static_cast<int>(i) < top3Count_) {
        Picture& photo = top3_[i];
        // A holder drawn on a different surface than the one it holds is rebound to it first.
        if (photo.surface() != &surface) photo.setSurface(&surface);
        photo.Draw(x + 51, y + 21);
    }
}

void StatisticsRanking::drawRow(RenderSurface& surface, const TTopItem& item, float fade, float y) {
    const float x = item.X;
    SpriteSheet& sheet = surface.Sheet(0);
    sheet.SetColor(1, 1, 1, 0.75f * fade);
    sheet.Draw(22, x, y);
    sheet.DrawScaled(23, x + 50, y, 6, 1);
    sheet.Draw(24, x + 350, y);

    BitmapFont& font = surface.Font(0);
    font.SetColor(1, 1, 1, fade);
    font.TextOut(item.PlaceText, 1, x + 60, y + 2);
    font.TextOut(item.Name, 0, x + 70, y + 2);

    if (item.Rating > 0) {
        const int n = std::min(item.Rating, kMaxRating);
        // Sheet 1 holds one sprite per rating count at index count + 1, drawn right-aligned: its
        // left edge moves 16 units left per mark.
        surface.Sheet(1).Draw(n + 1, x + 330 - 16 * static_cast<float>(n), y + 3);
    }
    font.TextOut(item.ScoreText, 1, x + 390, y + 2);
}

void StatisticsRanking::Draw(RenderSurface& surface, float fade, float panY) {
    // The view is set before the early returns, so it changes even when nothing is drawn.
    surface.setView(ViewMode::ScreenDeep);
    // A non-finite pan would give non-finite positions everywhere, so nothing is drawn.
    if (items_.size() < kPodiumPlaces || !std::isfinite(panY)) return;
    // Without the graphics package there is nothing to draw with.
    if (surface.SheetCount() < 2 || surface.FontCount() < 2) return;
    ScreenDepth depth(surface);

    surface.Sheet(0).SetColor(1, 1, 1, fade);
    surface.Font(0).SetColor(1, 1, 1, fade);
    surface.Font(1).SetColor(1, 1, 1, fade);

    for (std::size_t i = 0; i < kPodiumPlaces; ++i) drawCard(surface, i, fade, panY);

    // drawCard leaves sheet 1 tinted with a podium colour and faded; the rows' rating sprites are
    // reset to plain white at full opacity.
    surface.Sheet(1).SetColor(1, 1, 1, 1);

    // Rows lie one below the other, so only the visible stretch is visited.
    const auto rows = items_.begin() + static_cast<std::ptrdiff_t>(kPodiumPlaces);
    // Skips the rows whose bottom lies above the screen; the search holds because Build gives the
    // rows increasing Y.
    auto it = std::partition_point(rows, items_.end(),
                                   [panY](const TTopItem& item) { return item.Y + panY + kRowHeight < 0; });
    for (; it != items_.end(); ++it) {
        const float y = it->Y + panY;
        if (y > kScreenBottom) break;
        drawRow(surface, *it, fade, y);
    }
}

}  // namespace rz
