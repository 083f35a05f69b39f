#pragma once

#include <QRect>

#include <functional>

class QApplication;
class QWidget;

namespace rz {

// Where the program shows its logical screen, in global (desktop) coordinates: the main
// window in windowed mode, the letterboxed area in full screen. The main window tells it;
// an empty function (or an empty rectangle from it) falls back to the primary screen.
void SetProgramScreenArea(std::function<QRect()> area);

// The program's screen area now; the primary screen's available geometry without one.
QRect ProgramScreenArea();

// Moves a window so that its frame is centred on the program's screen area. A window
// larger than the area keeps its top left corner inside it, so its top rows stay reachable.
void CentreOnProgramScreen(QWidget& window);

// Centres every dialog on the program's screen area as it is shown (installed once; later
// calls do nothing).
void CentreDialogsOnProgramScreen(QApplication& app);

}  // namespace rz
