/*
 * Keeps the male and female best-of lists as ordered vectors of owned cells, lays them out as a
 * pyramid, animates and draws the viewed list and runs the challenge flow. Touching cells, pairing
 * with a requester or entering a guest fills FChallenge, FChallenger and FChallenged with pointers
 * into the cells or FGuest and with list indices; the owner's OnAllowBestGame handler decides
 * whether the game may be played. A won or expired challenge moves the challenger into the
 * challenged's place, lays the lists out again and renumbers them. Anything that reorders or
 * clears the cells must keep those pointers and indices in step.
 */
#include "engine/best_of.h"

#include <cmath>

#include "engine/rizazive.h"

namespace rz {

// Each size fills whole rows of the pyramid LayoutList builds: index 0 gives 10 cells (rows of
// 1+2+3+4), and each following index adds one row. An index outside 0 to 6 gives 0.
int TBestOf::ListSize(int countIndex) {
    static constexpr int kSizes[] = {10, 15, 21, 28, 36, 45, 55};
    return countIndex >= 0 && countIndex < 7 ? kSizes[countIndex] : 0;
}

void TBestOf::AddMaleBest(const TTopPlayer& player) {
    auto cell = std::make_unique<TTopPlayerItem>();
    cell->Player = player;
    FMaleList.push_back(std::move(cell));
}

void TBestOf::AddFemaleBest(const TTopPlayer& player) {
    auto cell = std::make_unique<TTopPlayerItem>();
    cell->Player = player;
    FFemaleList.push_back(std::move(cell));
}

void TBestOf::ClearBest() {
    // The pending game points into the cells: it goes with them.
    FChallenge.reset();
    // These point into the cells that are cleared below.
    FChallenger = FChallenged = nullptr;
    FGuest = TTopPlayerItem{};
    FMaleList.clear();
    FFemaleList.clear();
}

// Row n holds n cells, and each new row starts half a cell further left than the last. Cell 1 sits
// at kTopX, cells 2 and 3 start at kTopX minus half a width, and cells 4 to 6 start a whole width
// left of kTopX.
void TBestOf::LayoutList(List& list) {
    int rowLength = 1, inRow = 0, row = 1;
    float rowStart = kTopX, x = kTopX, y = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TTopPlayerItem& cell = *list[i];
        cell.TargetX = x;
        cell.TargetY = y;
        cell.TargetAlpha = 1;
        cell.Position = static_cast<int>(i) + 1;
        cell.State = bsNormal;
        cell.Row = row;
        // The top three reach three places, which is everyone above them. Below that a cell
        // reaches one place fewer than its row length, so position 5 in row 3 reaches positions 4
        // and 3.
        cell.Reach = cell.Position <= 3 ? 3 : rowLength - 1;
        x += kCellWidth;
        if (++inRow == rowLength) {
            rowStart -= kCellWidth / 2;
            x = rowStart;
            y += kCellHeight;
            ++rowLength;
            ++row;
            inRow = 0;
        }
    }
}

void TBestOf::LayoutBest() {
    LayoutList(FMaleList);
    LayoutList(FFemaleList);
}

// Each call moves a cell an eighth of the way to its target and fades it by 0.05 towards
// TargetAlpha, so the animation advances once per call. Without a draw handler the positions do
// not advance either.
void TBestOf::DrawBest() {
    if (!owner_.OnDrawBestItem) return;
    for (const auto& cell : ViewedList()) {
        TTopPlayerItem& c = *cell;
        c.X += (c.TargetX - c.X) / 8;
        c.Y += (c.TargetY - c.Y) / 8;
        if (c.Alpha < c.TargetAlpha)
            c.Alpha = std::fmin(c.Alpha + 0.05f, c.TargetAlpha);
        else if (c.Alpha > c.TargetAlpha)
            c.Alpha = std::fmax(c.Alpha - 0.05f, c.TargetAlpha);
        owner_.OnDrawBestItem(owner_, c);
    }
}

bool TBestOf::IsInBestView(int userId) const { return IndexOfBestPlayer(ViewedList(), userId) >= 0; }

int TBestOf::IndexOfBestPlayer(const List& list, int userId) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->Player.UserID == userId) return static_cast<int>(i);
    return -1;
}

int TBestOf::IndexInViewed(const TTopPlayerItem* cell) const {
    const List& list = ViewedList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == cell) return static_cast<int>(i);
    return -1;
}

void TBestOf::ResetBestMarks() {
    for (const auto& c : FMaleList) c->State = bsNormal;
    for (const auto& c : FFemaleList) c->State = bsNormal;
}

void TBestOf::CancelChallenge() {
    FChallenge.reset();
    ResetBestMarks();
}

void TBestOf::RaisePairChanged() {
    if (owner_.OnTitlePlayerChange) owner_.OnTitlePlayerChange(owner_, nullptr, TRizaZive::kTitleBestPair);
}

bool TBestOf::AskAllow() {
    bool allow = false;
    if (owner_.OnAllowBestGame) owner_.OnAllowBestGame(owner_, allow);
    return allow;
}

void TBestOf::MarkReach(const List& list, int index) {
    const int reach = list[static_cast<std::size_t>(index)]->Reach;
    // Stops at the top of the list, so index 1 with reach 3 marks only index 0.
    for (int i = index - 1; i >= 0 && i >= index - reach; --i) list[static_cast<std::size_t>(i)]->State = bsChallengeable;
}

// The hit test uses the animated X and Y, not the targets, and takes the first cell that contains
// the point. Without an allow handler touching does nothing.
PTopPlayerItem TBestOf::TouchBestCell(int x, int y) {
    if (!owner_.OnAllowBestGame) return nullptr;
    const List& list = ViewedList();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TTopPlayerItem& c = *list[i];
        if (c.X <= fx && fx <= c.X + kCellWidth && c.Y <= fy && fy <= c.Y + kCellHeight) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) return nullptr;
    TTopPlayerItem* cell = list[static_cast<std::size_t>(index)].get();
    // Touching a selected cell cancels the whole pairing, a challengeable cell completes it and
    // asks whether the game is allowed, and any other cell starts a new challenge from itself.
    switch (cell->State) {
        case bsSelected:
            ResetBestMarks();
            FChallenger = FChallenged = nullptr;
            FChallenge.reset();
            RaisePairChanged();
            break;
        case bsChallengeable: {
            if (!FChallenge) break;
            FChallenged = cell;
            FChallenge->Challenged = cell;
            FChallenge->ToIndex = index;
            const bool allow = AskAllow();
            // Checked again because the allow handler ran in between; without a challenge left
            // only the marks are cleared.
            if (FChallenge) {
                FChallenge->Allowed = allow;
                // A refused pairing keeps the challengeable marks, so another target can still be
                // touched.
                if (allow) {
                    ResetBestMarks();
                    if (FChallenger) FChallenger->State = bsSelected;
                    FChallenged->State = bsSelected;
                }
            } else {
                ResetBestMarks();
            }
            RaisePairChanged();
            break;
        }
        default:
            FChallenger = cell;
            FChallenged = nullptr;
            ResetBestMarks();
            cell->State = bsSelected;
            MarkReach(list, index);
            if (!FChallenge) FChallenge = std::make_unique<TChallengeInfo>();
            FChallenge->Allowed = false;
            FChallenge->Challenger = cell;
            FChallenge->Challenged = nullptr;
            FChallenge->FromIndex = index;
            FChallenge->ToIndex = -1;
            RaisePairChanged();
            break;
    }
    return cell;
}

// Needs a challenger already chosen by touch. A requester found in the viewed list becomes the
// other side; otherwise the requester enters as the guest and challenges the touched cell.
void TBestOf::PairWithRequester(int userId, const TTopPlayer& player) {
    if (!FChallenge || !FChallenger) return;
    const List& list = ViewedList();
    const int found = IndexOfBestPlayer(list, userId);
    if (found >= 0) {
        ResetBestMarks();
        FChallenged = list[static_cast<std::size_t>(found)].get();
        FChallenge->ToIndex = found;
        FChallenger->State = bsSelected;
        FChallenged->State = bsSelected;
        // The lower-ranked player is always the challenger.
        if (FChallenger->Position < FChallenged->Position) {
            std::swap(FChallenger, FChallenged);
            std::swap(FChallenge->FromIndex, FChallenge->ToIndex);
        }
    } else {
        if (list.empty()) return;
        ResetBestMarks();
        FChallenged = FChallenger;
        FChallenge->ToIndex = FChallenge->FromIndex;
        FGuest = TTopPlayerItem{};
        FGuest.Player = player;
        FGuest.State = bsSelected;
        // The guest appears just right of the last cell and fades in from 0.
        FGuest.X = list.back()->X + kCellWidth;
        FGuest.Y = list.back()->Y;
        FGuest.Alpha = 0;
        FChallenger = &FGuest;
        // -1 marks the challenger as the guest, and ApplyChallengerWin relies on that.
        FChallenge->FromIndex = -1;
        FChallenged->State = bsSelected;
    }
    FChallenge->Challenger = FChallenger;
    FChallenge->Challenged = FChallenged;
    const bool allow = AskAllow();
    if (FChallenge) FChallenge->Allowed = allow;
    RaisePairChanged();
}

void TBestOf::SetGuestChallenger(const TTopPlayer& player) {
    const List& list = ViewedList();
    // Without a last row there is nobody a guest could challenge.
    if (list.empty()) return;
    ResetBestMarks();
    CancelChallenge();
    FGuest = TTopPlayerItem{};
    FGuest.Player = player;
    // The guest stands beside the last cell and may challenge anyone of the last row, in
    // either list.
    const TTopPlayerItem& last = *list.back();
    FGuest.X = last.X + kCellWidth;
    FGuest.Y = last.Y;
    FGuest.TargetX = last.TargetX;
    FGuest.TargetY = last.TargetY;
    FGuest.TargetAlpha = last.TargetAlpha;
    FGuest.Row = last.Row;
    FGuest.Alpha = 0;
    // Walks back from the last cell while the row number stays that of the last row.
    for (auto it = list.rbegin(); it != list.rend() && (*it)->Row == last.Row; ++it) (*it)->State = bsChallengeable;
    FChallenge = std::make_unique<TChallengeInfo>();
    FChallenger = &FGuest;
    FChallenged = nullptr;
    FGuest.State = bsSelected;
    FChallenge->Challenger = &FGuest;
    FChallenge->FromIndex = -1;
    FChallenge->ToIndex = -1;
    RaisePairChanged();
}

// Removing and then inserting shifts the cells in between. Moving from 5 to 2 pushes the cells at
// 2, 3 and 4 down to 3, 4 and 5.
void TBestOf::MoveCell(List& list, int from, int to) {
    if (from == to) return;
    auto cell = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(cell));
}

void TBestOf::RenumberAndReport(List& list) {
    // Rank is copied from Position, which LayoutList sets, so callers lay the lists out first.
    for (const auto& c : list) c->Player.Rank = c->Position;
    if (!owner_.OnBestRangRefresh) return;
    for (const auto& c : list) owner_.OnBestRangRefresh(owner_, *c);
}

void TBestOf::ApplyChallengerWin() {
    if (!FChallenge || !FChallenger || !FChallenged) return;
    List& list = ViewedList();
    const int to = FChallenge->ToIndex;
    // The pending game must belong to this list as it stands.
    if (to < 0 || to >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(to)].get() != FChallenged) return;
    if (FChallenge->FromIndex == -1) {
        // The guest is copied into a new owned cell, and FChallenger moves to it, because FGuest
        // itself is reused for later guests.
        auto entering = std::make_unique<TTopPlayerItem>(FGuest);
        FChallenger = entering.get();
        FChallenge->Challenger = FChallenger;
        list.insert(list.begin() + to, std::move(entering));
        // The list keeps its length: its last player drops out and loses his place.
        std::unique_ptr<TTopPlayerItem> dropped = std::move(list.back());
        list.pop_back();
        dropped->Player.Rank = 0;
        if (owner_.OnBestRangRefresh) owner_.OnBestRangRefresh(owner_, *dropped);
        // This happens only when the challenged was the last cell before the insert.
        if (FChallenged == dropped.get()) {
            FChallenged = nullptr;
            FChallenge->Challenged = nullptr;
        }
    } else {
        const int from = FChallenge->FromIndex;
        if (from < 0 || from >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(from)].get() != FChallenger)
            return;
        MoveCell(list, from, to);
    }
    LayoutBest();
    FChallenge->FromIndex = FChallenge->ToIndex = 0;
    RenumberAndReport(list);
}

// Works on the list chosen by listIndex, whatever is viewed, finds both players by user id and
// leaves FChallenge untouched.
void TBestOf::ApplyExpiredChallenge(int listIndex, int challengerId, int challengedId) {
    List& list = ListOf(listIndex);
    const int from = IndexOfBestPlayer(list, challengerId);
    const int to = IndexOfBestPlayer(list, challengedId);
    if (from < 0 || to < 0) return;
    MoveCell(list, from, to);
    LayoutBest();
    RenumberAndReport(list);
}

void TBestOf::DemoteInactive(int menDays, int womenDays) {
    // Floored to a whole day so that LastGame and the day limit compare in days.
    const double today = std::floor(owner_.clock().now());
    const auto demote = [today](List& list, int days) {
        // A limit of 0 or less turns demotion off for that list.
        if (days <= 0 || list.size() < 2) return;
        // One pass from the bottom up moves an inactive player down at most one place per call,
        // while an active player below a run of inactive ones can rise through all of it. With 30
        // days and today 100, LastGame 60 is inactive (90 < 100), and a next player with LastGame
        // 80 is active (110 >= 100), so they swap.
        for (int i = static_cast<int>(list.size()) - 2; i >= 0; --i) {
            const TTopPlayer& p = list[static_cast<std::size_t>(i)]->Player;
            const TTopPlayer& q = list[static_cast<std::size_t>(i) + 1]->Player;
            const bool pInactive = p.LastGame + days < today;
            const bool qActive = q.LastGame + days >= today;
            if (pInactive && (qActive || q.LastGame > p.LastGame))
                std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(i) + 1]);
        }
    };
    demote(FMaleList, menDays);
    demote(FFemaleList, womenDays);
    LayoutBest();
    RenumberAndReport(FMaleList);
    RenumberAndReport(FFemaleList);
}

void TBestOf::RefreshChallengeCounts() {
    if (!owner_.OnGetChallengeCount) return;
    for (const auto& c : ViewedList()) {
        // Stays 0 when the handler sets no count.
        int value = 0;
        owner_.OnGetChallengeCount(owner_, c->Player.UserID, value);
        c->Player.ChallengeCount = value;
    }
}

void TBestOf::SetLastGameText(int userId, TDateTime date) {
    const int index = IndexOfBestPlayer(ViewedList(), userId);
    if (index < 0) return;
    // Only the viewed list is searched, and FMonthNames is dereferenced, so it must be set before
    // this is called.
    ViewedList()[static_cast<std::size_t>(index)]->Player.LastGameText = formatDayMonthYear(date, *FMonthNames);
}

}  // namespace rz
