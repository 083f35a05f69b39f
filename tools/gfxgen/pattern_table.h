#pragma once

#include <span>

namespace rz::gfx {

// Every pattern the main screen draws, with the size its layout needs. Positions in the notes
// are where the screen code draws the pattern; the sizes follow from them so that the pieces of
// one composition line up exactly. "white shape" patterns are tinted by the caller.
//
// Sheet 0
//   1   40 x 36   machine band, white shape; stretched x20 across the 800-wide banner, 36-high rows
//   2  190 x 70   match box and best-of cell body (dark glass panel)
//   3  174 x 54   inner frame and gloss of the box, drawn at +8,+8
//   5   40 x 36   machine band gloss and frame lines, stretched x20 over pattern 1
//   6   40 x 10   bottom edge of the banner, stretched x20 below the last row
//   7   60 x 80   medal rosette behind the place badge, drawn at -10,-14 (centre on the badge)
//   8   48 x 48   place badge, white shape, drawn at -4,-6; place number centred at +20,+7
//   9  170 x 38   tournament tab body (tabs are 170 apart; name centred at +90,+8)
//  10  170 x 38   tournament tab frame
//  14   55 x 38   tab-bar button body (slots 55 apart from X 0, at Y 562)
//  15   55 x 38   tab-bar button frame
//  16   18 x 18   tab close icon, drawn at +144,+8
//  17   32 x 32   home icon (tab bar, at +20,+4)
//  18   32 x 32   menu icon: close the program
//  19   32 x 32   menu icon: new tournament
//  20   32 x 32   program-menu icon (tab bar)
//  21   32 x 32   star: best-of view icon (tab bar) and rating mark on the podium cards (32 apart)
//  22   50 x 24   ranking row, left end
//  23   50 x 24   ranking row, middle, stretched x6 (to X+350)
//  24   50 x 24   ranking row, right end at X+350
//  25   34 x 38   challenge count badge, white shape, at +160,+42; count centred at +177,+51
//  27  190 x 70   kind tint overlay of the match box, white shape
//  31   32 x 32   side-button icon: women
//  32   32 x 32   side-button icon: men
//  33   22 x 18   statistics overlay, drawn at +6,+14 over icon 31 or 32
//  38   50 x 50   message box, left end (first row, at T)
//  39   10 x 50   message box, middle, stretched (R-L-100)/10 from L+50
//  40   50 x 50   message box, right end at R-50
//  41   50 x 41   message box frame, left end (second row, at T+9, over the text)
//  42   10 x 41   message box frame, middle
//  43   50 x 41   message box frame, right end
//  44  380 x 50   menu top with the first row (menus are 380 wide, rows of 40)
//  45  380 x 10   menu middle row, stretched x4
//  46  380 x 50   menu bottom with the last row
//  47  380 x 42   first-entry highlight, at +0,+8
//  48   10 x 10   row stripe, stretched x26.8 and x4 from +10
//  49   32 x 32   menu icon: fill byes
//  50   32 x 32   menu icon: replace a participant
//  51   32 x 32   menu icon: settings
//  52   32 x 32   menu icon: withdraw a participant
// Sheet 1
//   0  192 x 260  podium card of the statistics ranking (photo window at 51,21 size 90)
//   1   20 x 66   podium colour band, white shape; stretched x9 and x0.9 at +6,+120
//  2-6 16n x 20   rating marks of a ranking row, n = 1..5 marks; right edge at X+330, Y+3
//   7   46 x 60   side-button body (the button body runs from row 8 to row 60)
//   8   30 x 60   side-button frame, drawn 16 right of the body
//  11   88 x 88   photo frame of a title player (drawn x0.75; photo x0.18 at +10,+5 screen units)
// Every other number below the highest is a 1 x 1 transparent pattern.
struct PatternSpec {
    int sheet;
    int pattern;
    int width;
    int height;
    const char* what;
};

inline constexpr PatternSpec kPatternSpecs[] = {
    {0, 1, 40, 36, "machine band"},
    {0, 2, 190, 70, "match box body"},
    {0, 3, 174, 54, "match box frame"},
    {0, 5, 40, 36, "machine band gloss"},
    {0, 6, 40, 10, "banner bottom edge"},
    {0, 7, 60, 80, "medal rosette"},
    {0, 8, 48, 48, "place badge"},
    {0, 9, 170, 38, "tab body"},
    {0, 10, 170, 38, "tab frame"},
    {0, 14, 55, 38, "tab-bar button body"},
    {0, 15, 55, 38, "tab-bar button frame"},
    {0, 16, 18, 18, "tab close icon"},
    {0, 17, 32, 32, "home icon"},
    {0, 18, 32, 32, "close program icon"},
    {0, 19, 32, 32, "new tournament icon"},
    {0, 20, 32, 32, "program menu icon"},
    {0, 21, 32, 32, "star"},
    {0, 22, 50, 24, "ranking row left"},
    {0, 23, 50, 24, "ranking row middle"},
    {0, 24, 50, 24, "ranking row right"},
    {0, 25, 34, 38, "challenge badge"},
    {0, 27, 190, 70, "kind tint"},
    {0, 31, 32, 32, "women icon"},
    {0, 32, 32, 32, "men icon"},
    {0, 33, 22, 18, "statistics overlay"},
    {0, 38, 50, 50, "message box left"},
    {0, 39, 10, 50, "message box middle"},
    {0, 40, 50, 50, "message box right"},
    {0, 41, 50, 41, "message frame left"},
    {0, 42, 10, 41, "message frame middle"},
    {0, 43, 50, 41, "message frame right"},
    {0, 44, 380, 50, "menu top"},
    {0, 45, 380, 10, "menu middle"},
    {0, 46, 380, 50, "menu bottom"},
    {0, 47, 380, 42, "menu highlight"},
    {0, 48, 10, 10, "menu stripe"},
    {0, 49, 32, 32, "fill byes icon"},
    {0, 50, 32, 32, "replace participant icon"},
    {0, 51, 32, 32, "settings icon"},
    {0, 52, 32, 32, "withdraw participant icon"},
    {1, 0, 192, 260, "podium card"},
    {1, 1, 20, 66, "podium band"},
    {1, 2, 16, 20, "one rating mark"},
    {1, 3, 32, 20, "two rating marks"},
    {1, 4, 48, 20, "three rating marks"},
    {1, 5, 64, 20, "four rating marks"},
    {1, 6, 80, 20, "five rating marks"},
    {1, 7, 46, 60, "side-button body"},
    {1, 8, 30, 60, "side-button frame"},
    {1, 11, 88, 88, "photo frame"},
};

inline constexpr int kSheetCount = 2;

// The four fonts: raster pixel size, weight and the blank rows above the ascent that put the
// text where the layouts expect it (e.g. font 1 drawn at a row's top sits centred in 36 rows).
struct FontSpec {
    const char* name;
    int pixelSize;
    bool bold;
    int topPad;
};

inline constexpr FontSpec kFontSpecs[] = {
    {"font0", 16, false, 2},  // shell text, drawn at Size 0.75
    {"font1", 24, true, 4},   // player names
    {"font2", 16, true, 3},   // machine names
    {"font3", 18, true, 0},   // challenge counts
};

inline constexpr int kFontCount = 4;

}  // namespace rz::gfx
