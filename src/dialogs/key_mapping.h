#pragma once

#include <Qt>

#include "settings/shortcut.h"

namespace rz {

// A Qt key event as the Windows virtual key code and modifiers the settings store hot keys in.
ShortCut ShortCutFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace rz
