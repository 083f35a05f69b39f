#pragma once

#include <QColor>

namespace rz::gfx {

// One palette for every piece of artwork: dark glass panels, white frames, one blue accent
// and a gold for stars and medals.
inline QColor panelTop() { return QColor(0x2D, 0x3A, 0x52); }
inline QColor panelBottom() { return QColor(0x10, 0x16, 0x22); }
inline QColor panelDeep() { return QColor(0x09, 0x0D, 0x14); }
inline QColor frameLight() { return QColor(0xE4, 0xE9, 0xF1); }
inline QColor accent() { return QColor(0x2F, 0x9B, 0xFF); }
inline QColor accentLight() { return QColor(0x8F, 0xCB, 0xFF); }
inline QColor gold() { return QColor(0xFF, 0xC8, 0x3A); }
inline QColor goldDeep() { return QColor(0xD8, 0x8A, 0x10); }

inline QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

}  // namespace rz::gfx
