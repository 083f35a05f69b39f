#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPoint>
#include <QWidget>

#include <string>
#include <vector>

#include "dialogs/assign_model.h"

class QMimeData;
class QPushButton;

namespace rz {

class TzvLan;

// What a drag in the assignment dialog carries: a listed player's number, or the place it
// started from.
QMimeData* AssignPlayerMime(int playerId);
QMimeData* AssignPlaceMime(int place);

// The pyramid of places: draws the places with their numbers and players, highlights the last
// place touched or dropped on, starts a drag from a place that holds a player, takes drops
// over a place, and moves itself within its frame when it is dragged by an empty spot.
class AssignPyramid : public QWidget {
    Q_OBJECT
public:
    AssignPyramid(const AssignModel& model, QWidget* parent);
    int highlighted() const { return highlighted_; }
    void setHighlighted(int place);
signals:
    void droppedFromList(int playerId, int place);
    void droppedFromPlace(int from, int to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int placeAt(QPoint p) const;

    const AssignModel& model_;
    int highlighted_ = 0;
    int dragSource_ = 0;
    QPoint pressAt_;
    bool panning_ = false;
    QPoint panFrom_;  // the pointer in the frame's coordinates when the pan started
    QPoint panOrigin_;
};

// The players without a place: drags carry the player's number; a place dropped here
// returns its player.
class AssignList : public QListWidget {
    Q_OBJECT
public:
    explicit AssignList(QWidget* parent);
signals:
    void placeReturned(int place);

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// Places players of one sex on the places of a best-of list by drag and drop
// (`TfrmAssign`): the players without a place on the left, sorted by name; the pyramid of
// places on the right. A player dropped on an occupied place sends its holder back to the
// list. OK closes with the places to store (placedIds); Abbrechen stores nothing.
//
// Object names: "frmAssign", "ovAvailable", "pnlPyramid" (the frame), "pbPyramid" (the
// places), "btnOK", "btnAbort".
class TfrmAssign : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssign(const TzvLan* lan, QWidget* parent = nullptr);
    // N places and the players of the sex with their current places.
    void setPlayers(int places, const std::vector<AssignPlayer>& players);

    const AssignModel& model() const { return model_; }
    // Player numbers of places 1..N (0: empty), as OK stores them.
    std::vector<int> placedIds() const { return model_.placedIds(); }
    AssignPyramid* pyramid() const { return pyramid_; }
    AssignList* available() const { return ovAvailable_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refill();
    void CentrePyramid();

    AssignModel model_;
    AssignList* ovAvailable_ = nullptr;
    QWidget* frame_ = nullptr;
    AssignPyramid* pyramid_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};

}  // namespace rz
