/*
 * Lets the user put players on the numbered places of a pyramid by drag and drop: an AssignList of
 * unplaced players on the left, and an AssignPyramid inside a frame on the right, both showing the
 * dialog's AssignModel. A drag carries only a number, a player id from the list or a place number
 * from the pyramid, each in its own private MIME format. The widgets never change the model
 * themselves: they emit droppedFromList, droppedFromPlace or placeReturned, the dialog asks the
 * model, and only when the model accepts does it highlight the target and rebuild the list with
 * Refill. AssignGeometry gives the place rectangles for both painting and hit-testing.
 */
#include "dialogs/assign_dialog.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/small_translation.h"
#include "host/dialog_caption.h"
#include "host/qt_text.h"
#include "host/theme.h"

namespace rz {

namespace {

// Numbers travel as decimal text; numberIn reads 0 for absent or unreadable data, and 0 stands for
// no player or place, so only nonzero ids and places can be carried.
const QString kPlayerFormat = QStringLiteral("application/x-rizazive-assign-player");
const QString kPlaceFormat = QStringLiteral("application/x-rizazive-assign-place");

// The whole 800 x 600 screen but its margin: large pyramids need all the room there is.
constexpr QSize kDesignedSize{780, 580};
// Also sets the width hint of the list items, less 20, so they stay inside the fixed list width.
constexpr int kListWidth = 190;

int numberIn(const QMimeData* mime, const QString& format) {
    return mime && mime->hasFormat(format) ? mime->data(format).toInt() : 0;
}

// The picture under the pointer while a player is dragged: his place's frame and name.
QPixmap DragPicture(const QString& name, const QPalette& palette) {
    // Same size as a place box, with transparent corners outside the rounded outline.
    QPixmap picture(AssignGeometry::kPlaceWidth, AssignGeometry::kPlaceHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, picture.width() - 1, picture.height() - 1), 12, 12);
    p.fillPath(outline, Qt::white);
    p.setPen(palette.color(QPalette::Mid));
    p.drawPath(outline);
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(picture.rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
    return picture;
}

}  // namespace

// The returned object is handed to QDrag::setMimeData, which takes ownership of it.
QMimeData* AssignPlayerMime(int playerId) {
    auto* mime = new QMimeData;
    mime->setData(kPlayerFormat, QByteArray::number(playerId));
    return mime;
}

QMimeData* AssignPlaceMime(int place) {
    auto* mime = new QMimeData;
    mime->setData(kPlaceFormat, QByteArray::number(place));
    return mime;
}

AssignPyramid::AssignPyramid(const AssignModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("pbPyramid"));
    setAcceptDrops(true);
}

void AssignPyramid::setHighlighted(int place) {
    highlighted_ = place;
    update();
}

int AssignPyramid::placeAt(QPoint p) const { return AssignGeometry::placeAt(model_.placeCount(), p.x(), p.y()); }

void AssignPyramid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QFont number = font(), name = font();
    number.setPointSize(8);
    name.setPointSize(10);
    for (int k = 1; k <= model_.placeCount(); ++k) {
        int x = 0, y = 0;
        AssignGeometry::placeOrigin(model_.placeCount(), k, x, y);
        const QRect box(x, y, AssignGeometry::kPlaceWidth, AssignGeometry::kPlaceHeight);
        const bool lit = k == highlighted_;
        p.fillRect(box, palette().color(lit ? QPalette::Highlight : QPalette::Base));
        p.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::Mid));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setFont(number);
        p.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::PlaceholderText));
        p.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop, QString::number(k));
        const AssignPlayer& player = model_.at(k);
        if (player.id == 0) continue;
        p.setFont(name);
        p.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::Text));
        // The name stops 22 pixels short of the right edge, so an elided name does not run into
        // the place number drawn at the top right.
        const QRect text = box.adjusted(4, 0, -22, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(fromCp1252(player.name), Qt::ElideRight, text.width()));
    }
}

void AssignPyramid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int place = placeAt(event->position().toPoint());
    pressAt_ = event->position().toPoint();
    if (place == 0) {
        // An empty spot: the whole pyramid follows the pointer until it is released.
        panning_ = true;
        // Kept in parent coordinates, since the widget itself moves while panning and its own
        // coordinates move with it.
        panFrom_ = mapToParent(pressAt_);
        panOrigin_ = pos();
        dragSource_ = 0;
        return;
    }
    setHighlighted(place);
    // A press on an empty place still highlights it, but dragSource_ stays 0, so no drag starts
    // from it.
    dragSource_ = model_.at(place).id != 0 ? place : 0;
}

void AssignPyramid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (panning_) {
        const QPoint delta = mapToParent(at) - panFrom_;
        const QWidget* frame = parentWidget();
        // Never further than needed to bring the pyramid's far edge into view.
        const int roomX = frame->width() - width(), roomY = frame->height() - height();
        // Example: with a 500-wide frame and an 800-wide pyramid, roomX is -300 and x stays within
        // -300..0; a pyramid narrower than the frame stays within 0..roomX, inside the frame.
        move(std::clamp(panOrigin_.x() + delta.x(), std::min(0, roomX), std::max(0, roomX)),
             std::clamp(panOrigin_.y() + delta.y(), std::min(0, roomY), std::max(0, roomY)));
        return;
    }
    // A drag starts only after the pointer has moved at least the platform's drag distance away
    // from the press.
    if (dragSource_ == 0 || (at - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    const int source = dragSource_;
    // Cleared before exec, which runs until the drop, so one press starts at most one drag.
    dragSource_ = 0;
    int x = 0, y = 0;
    AssignGeometry::placeOrigin(model_.placeCount(), source, x, y);
    auto* drag = new QDrag(this);
    drag->setMimeData(AssignPlaceMime(source));
    drag->setPixmap(DragPicture(fromCp1252(model_.at(source).name), palette()));
    // The press point relative to the place's corner, so the picture stays where the place was
    // grabbed.
    drag->setHotSpot(pressAt_ - QPoint(x, y));
    drag->exec(Qt::MoveAction);
}

void AssignPyramid::mouseReleaseEvent(QMouseEvent*) {
    panning_ = false;
    dragSource_ = 0;
}

void AssignPyramid::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    // Either format may enter; dragMoveEvent then accepts the drag only over a place.
    if (mime->hasFormat(kPlayerFormat) || mime->hasFormat(kPlaceFormat)) event->acceptProposedAction();
}

void AssignPyramid::dragMoveEvent(QDragMoveEvent* event) {
    // Only a place takes a drop.
    if (placeAt(event->position().toPoint()) != 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AssignPyramid::dropEvent(QDropEvent* event) {
    const int target = placeAt(event->position().toPoint());
    if (target == 0) {
        event->ignore();
        return;
    }
    const QMimeData* mime = event->mimeData();
    // A list player is checked first; a number of 0 in either format counts as absent, and then
    // nothing is emitted.
    if (const int player = numberIn(mime, kPlayerFormat))
        emit droppedFromList(player, target);
    else if (const int from = numberIn(mime, kPlaceFormat))
        emit droppedFromPlace(from, target);
    // Accepted whether or not the model later takes the move.
    event->acceptProposedAction();
}

AssignList::AssignList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("ovAvailable"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideRight);
}

// Replaces the view's own drag: the data carries only the item's player id and the item is not
// removed here, so the list changes only when Refill rebuilds it from the model.
void AssignList::startDrag(Qt::DropActions) {
    QListWidgetItem* item = currentItem();
    if (!item) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(AssignPlayerMime(item->data(Qt::UserRole).toInt()));
    drag->setPixmap(DragPicture(item->text(), palette()));
    drag->setHotSpot(QPoint(4, AssignGeometry::kPlaceHeight / 2));
    drag->exec(Qt::MoveAction);
}

void AssignList::dragEnterEvent(QDragEnterEvent* event) {
    // Only places come back here; the list's own entries are not reordered.
    if (event->mimeData()->hasFormat(kPlaceFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AssignList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kPlaceFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AssignList::dropEvent(QDropEvent* event) {
    const int place = numberIn(event->mimeData(), kPlaceFormat);
    if (place == 0) {
        event->ignore();
        return;
    }
    emit placeReturned(place);
    event->acceptProposedAction();
}

TfrmAssign::TfrmAssign(const TzvLan* lan, QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAssign"));
    setWindowTitle(QString::fromUtf8("Plätze zuweisen"));
    setModal(true);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = LayOutFramelessDialog(*this, kDesignedSize);

    auto* body = new QHBoxLayout;
    ovAvailable_ = new AssignList(this);
    ovAvailable_->setFixedWidth(kListWidth);
    body->addWidget(ovAvailable_);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlPyramid"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame_ = frame;
    // A child of the frame but in no layout, so the frame clips it and move() positions it for
    // panning and centring; it keeps a reference to model_ and only reads it.
    pyramid_ = new AssignPyramid(model_, frame_);
    body->addWidget(frame_, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    auto* btnAbort = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    for (QPushButton* b : {btnOK_, btnAbort}) b->setMinimumSize(160, metrics.touch);
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnAbort);
    layout->addLayout(buttons);

    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbort, &QPushButton::clicked, this, &QDialog::reject);
    connect(pyramid_, &AssignPyramid::droppedFromList, this, [this](int player, int place) {
        // A move the model rejects changes nothing on screen.
        if (!model_.dropFromList(player, place)) return;
        pyramid_->setHighlighted(place);
        Refill();
    });
    connect(pyramid_, &AssignPyramid::droppedFromPlace, this, [this](int from, int to) {
        if (!model_.dropFromPlace(from, to)) return;
        pyramid_->setHighlighted(to);
        Refill();
    });
    connect(ovAvailable_, &AssignList::placeReturned, this, [this](int place) {
        // A place sent back to the list leaves the highlight as it was.
        if (model_.returnToList(place)) Refill();
    });

    if (lan) TranslateQtDialog(*lan, *this);
}

void TfrmAssign::setPlayers(int places, const std::vector<AssignPlayer>& players) {
    // The pyramid's size is set before CentrePyramid, which uses its width, and the highlight is
    // cleared because its place number may not exist in the new pyramid.
    model_.fill(places, players);
    pyramid_->setFixedSize(AssignGeometry::panelWidth(places), AssignGeometry::panelHeight(places));
    pyramid_->setHighlighted(0);
    CentrePyramid();
    Refill();
}

// A pyramid wider than the frame gets a negative x: frame 500 and pyramid 800 give x = -150, the
// same overhang on each side.
void TfrmAssign::CentrePyramid() {
    // The top of the pyramid in the middle of the frame; the rest is brought in by panning.
    pyramid_->move((frame_->width() - pyramid_->width()) / 2, 0);
}

void TfrmAssign::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // setPlayers may run before the dialog is shown and laid out; centring again here uses the
    // frame's width as shown.
    CentrePyramid();
}

void TfrmAssign::Refill() {
    // Rebuilt from model_.available() in the model's order, so any selection in the list is lost.
    ovAvailable_->clear();
    const int height = CurrentThemeMetrics().touch;
    for (const AssignPlayer& p : model_.available()) {
        auto* item = new QListWidgetItem(fromCp1252(p.name));
        item->setData(Qt::UserRole, p.id);
        item->setSizeHint(QSize(kListWidth - 20, height));
        ovAvailable_->addItem(item);
    }
    pyramid_->update();
}

}  // namespace rz
