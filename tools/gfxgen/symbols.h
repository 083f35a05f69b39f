#pragma once

#include <QPainterPath>
#include <QPointF>

#include <QColor>
#include <QRectF>

class QPainter;

namespace rz::gfx {

// The pictograms shared by the sheet icons and the dialog icon sets, drawn as vector shapes on
// a 24 x 24 design grid scaled into the target rectangle.
enum class Symbol {
    Check, Cross, Plus, Trash, Pencil, Folder, Disk, User, UserPlus, UserMinus, UserSwap, Camera,
    Search, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Refresh, Gear, Question, Info, Warning,
    Calendar, Lock, Trophy, Target, Home, MenuLines, Star, Power, Bracket, BracketFill, Woman, Man,
    BarChart
};

// Draws the symbol in `color` inside `box`; `accent` fills the secondary parts (lens glass,
// trophy cup shine, the plus of "add user" and the like).
void drawSymbol(QPainter& p, Symbol symbol, const QRectF& box, const QColor& color, const QColor& accent);

// A five-pointed star around c with the given outer and inner radius, first point up.
QPainterPath starPath(QPointF c, qreal outer, qreal inner);

}  // namespace rz::gfx
