#pragma once

#include <string>
#include <vector>

namespace rz {

// A player of one sex as the assignment of places sees him (name in Windows-1252).
struct AssignPlayer {
    int id = 0;
    std::string name;
    int place = 0;  // his place before the assignment; 0 for none
};

// The places of one best-of list and the players without a place, as the assignment dialog
// moves them by drag and drop. Places are 1-based; a place holds at most one player, and a
// player is on one place or in the list, never both.
class AssignModel {
public:
    // N empty places; every player with a place 1..N takes it (of two with the same place the
    // later one), players without a place are listed, players placed beyond N are left out.
    void fill(int places, const std::vector<AssignPlayer>& players);

    int placeCount() const { return static_cast<int>(places_.size()); }
    // The player on a place; an empty one (id 0) when the place is empty or out of range.
    const AssignPlayer& at(int place) const;
    // The players without a place, by name (case-insensitive).
    const std::vector<AssignPlayer>& available() const { return available_; }

    // A listed player dropped on a place; its previous holder returns to the list. False when
    // nothing changed (unknown player or place).
    bool dropFromList(int playerId, int place);
    // The player of place `from` dropped on place `to`; the holder of `to` returns to the
    // list and `from` becomes empty. False when nothing changed.
    bool dropFromPlace(int from, int to);
    // The player of a place returns to the list. False when the place was empty.
    bool returnToList(int place);

    // The player numbers of places 1..N in place order (0 for an empty place).
    std::vector<int> placedIds() const;

private:
    void list(AssignPlayer player);
    bool valid(int place) const { return place >= 1 && place <= placeCount(); }

    std::vector<AssignPlayer> places_;
    std::vector<AssignPlayer> available_;
};

// The pyramid of the assignment dialog for N places: rows 1, 2, 3, ... hold 1, 2, 3, ...
// places; R is the number of rows minus one (3 for 10 places up to 9 for 55, 10 for any
// other N). A place is 150 x 30, the places of a row 160 apart, row r at Y 40 r starting at
// X 80 R + 10 - 80 (r - 1).
struct AssignGeometry {
    static constexpr int kPlaceWidth = 150, kPlaceHeight = 30;
    static int rowsBelowTop(int places);
    static int panelWidth(int places) { return 160 * rowsBelowTop(places) + 160; }
    static int panelHeight(int places) { return 40 * rowsBelowTop(places) + 120; }
    // The top left of place k (1-based).
    static void placeOrigin(int places, int k, int& x, int& y);
    // The place whose rectangle holds (x, y), edges included; 0 for none.
    static int placeAt(int places, int x, int y);
};

}  // namespace rz
