/*
 * Keeps the places of one best-of list and the players without a place, moves players between the
 * two for the assignment dialog, and maps places to pyramid rectangles. fill sets both vectors
 * from the stored places. The drop and return operations then keep each player either on a place
 * or in the list, sending any displaced holder back through list(), which keeps the list sorted by
 * name. AssignGeometry holds no state: placeOrigin walks the rows to find a place's row and
 * column, and placeAt tests the places one by one.
 */
#include "dialogs/assign_model.h"

#include <algorithm>
#include <cctype>

namespace rz {

namespace {

// Returned by at() for a place out of range, so callers always get a player with id 0.
const AssignPlayer kEmpty{};

// Bytes go through unsigned char so Windows-1252 letters above 127 never reach tolower as negative
// values; "anna" sorts before "Anton" since 'n' < 't'.
bool nameBefore(const AssignPlayer& a, const AssignPlayer& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

}  // namespace

void AssignModel::fill(int places, const std::vector<AssignPlayer>& players) {
    // A negative count gives no places instead of a huge size.
    places_.assign(static_cast<std::size_t>(std::max(0, places)), AssignPlayer{});
    available_.clear();
    // A later player on the same place overwrites the earlier one, which then ends up neither
    // placed nor listed.
    for (const AssignPlayer& p : players) {
        if (p.place <= 0)
            available_.push_back(p);
        else if (valid(p.place))
            places_[static_cast<std::size_t>(p.place - 1)] = p;
    }
    // stable_sort keeps names that differ only in case in their input order.
    std::stable_sort(available_.begin(), available_.end(), nameBefore);
}

const AssignPlayer& AssignModel::at(int place) const {
    return valid(place) ? places_[static_cast<std::size_t>(place - 1)] : kEmpty;
}

// An empty holder (id 0) is ignored, so callers may pass a place's holder unchecked. upper_bound
// inserts after equal names; e.g. "bob" into [Anna, Bob, Carl] lands between Bob and Carl.
void AssignModel::list(AssignPlayer player) {
    if (player.id == 0) return;
    player.place = 0;
    available_.insert(std::upper_bound(available_.begin(), available_.end(), player, nameBefore), std::move(player));
}

bool AssignModel::dropFromList(int playerId, int place) {
    if (!valid(place)) return false;
    const auto it = std::find_if(available_.begin(), available_.end(), [&](const AssignPlayer& p) { return p.id == playerId; });
    if (it == available_.end()) return false;
    // Copied before erase, which would invalidate `it`.
    AssignPlayer entering = *it;
    available_.erase(it);
    AssignPlayer& target = places_[static_cast<std::size_t>(place - 1)];
    // The old holder is listed before being overwritten.
    list(target);
    entering.place = place;
    target = std::move(entering);
    return true;
}

bool AssignModel::dropFromPlace(int from, int to) {
    if (!valid(from) || !valid(to) || from == to) return false;
    AssignPlayer& source = places_[static_cast<std::size_t>(from - 1)];
    AssignPlayer& target = places_[static_cast<std::size_t>(to - 1)];
    if (source.id == 0 || source.id == target.id) return false;
    // E.g. moving place 3 onto place 1 held by player 7: player 7 is listed, place 3's player
    // takes place 1, and place 3 is emptied.
    list(target);
    target = source;
    target.place = to;
    source = AssignPlayer{};
    return true;
}

bool AssignModel::returnToList(int place) {
    if (!valid(place) || places_[static_cast<std::size_t>(place - 1)].id == 0) return false;
    list(places_[static_cast<std::size_t>(place - 1)]);
    places_[static_cast<std::size_t>(place - 1)] = AssignPlayer{};
    return true;
}

// Index i holds place i + 1.
std::vector<int> AssignModel::placedIds() const {
    std::vector<int> ids;
    for (const AssignPlayer& p : places_) ids.push_back(p.id);
    return ids;
}

// N places in r rows means N = r(r + 1) / 2 and R = r - 1; 10 = 1 + 2 + 3 + 4 gives 4 rows, so 3.
int AssignGeometry::rowsBelowTop(int places) {
    switch (places) {
        case 10: return 3;
        case 15: return 4;
        case 21: return 5;
        case 28: return 6;
        case 36: return 7;
        case 45: return 8;
        case 55: return 9;
        default: return 10;
    }
}

// For k = 5: row 1 starts at 1, row 2 at 2, row 3 at 4, so k is in row 3 at column 1; with 10
// places x = 240 + 10 - 160 + 160 = 250 and y = 120.
void AssignGeometry::placeOrigin(int places, int k, int& x, int& y) {
    const int r0 = rowsBelowTop(places);
    int row = 1, first = 1;
    while (k >= first + row) {
        first += row;
        ++row;
    }
    x = 80 * r0 + 10 - 80 * (row - 1) + 160 * (k - first);
    y = 40 * row;
}

// Rows are 40 apart with places 30 high, and places 160 apart with 150 wide, so at most one
// rectangle matches.
int AssignGeometry::placeAt(int places, int x, int y) {
    for (int k = 1; k <= places; ++k) {
        int px = 0, py = 0;
        placeOrigin(places, k, px, py);
        if (px <= x && x <= px + kPlaceWidth && py <= y && y <= py + kPlaceHeight) return k;
    }
    return 0;
}

}  // namespace rz
