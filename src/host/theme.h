#pragma once

#include <QString>

class QApplication;

namespace rz {

// The venue look of every dialog: dark, large type, buttons and fields at least 56 px
// high, with clearly visible focus and pressed states for touch use.
QString ThemeStyleSheet();

// Sets the theme's style sheet and base font on the application.
void ApplyTheme(QApplication& app);

}  // namespace rz
