#pragma once

#include <QSize>
#include <QString>

class QApplication;

namespace rz {

// The sizes of the venue look, derived from the screen the dialogs must fit on. Every
// touch target (button, field, list row, tab, scroll bar) is at least kMinTouch pixels in
// both directions; the type is as large as the screen allows.
struct ThemeMetrics {
    static constexpr int kMinTouch = 40;

    QSize screen{800, 600};  // the logical screen every dialog must fit on, frame included

    int touch = 44;        // height of buttons, fields, list rows and tabs; minimum button width
    int text = 16;         // body text (labels, lists) in pixels
    int buttonText = 17;   // button captions
    int fieldText = 18;    // edit fields, combo boxes
    int captionText = 19;  // a dialog's own caption line
    int indicator = 28;    // the square of a check box or radio button
    int margin = 10;       // a dialog's inner margin
    int spacing = 6;       // between the widgets of a dialog
};

// The metrics for a logical screen of this size; the program's logical screen is 800 x 600.
ThemeMetrics ThemeMetricsFor(QSize logicalScreen);

// The metrics last applied by ApplyTheme (the 800 x 600 set before that), for dialogs that
// size their own keys and rows.
const ThemeMetrics& CurrentThemeMetrics();

// The venue look of every dialog: dark, large type, clearly visible focus and pressed
// states for touch use, sized by the metrics.
QString ThemeStyleSheet(const ThemeMetrics& metrics);
QString ThemeStyleSheet();

// Sets the theme's style sheet and base font on the application, sized for the logical
// screen, and has every dialog centred on the program's screen area when it is shown.
void ApplyTheme(QApplication& app, QSize logicalScreen = QSize(800, 600));

}  // namespace rz
