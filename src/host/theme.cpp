#include "host/theme.h"

#include "host/screen_area.h"

#include <QApplication>
#include <QFont>

#include <algorithm>

namespace rz {

namespace {

ThemeMetrics& appliedMetrics() {
    static ThemeMetrics metrics = ThemeMetricsFor(QSize(800, 600));
    return metrics;
}

// A size given for the 600-pixel-high logical screen, scaled to this screen's height.
int scaled(int atSixHundred, int height) { return (atSixHundred * height + 300) / 600; }

}  // namespace

ThemeMetrics ThemeMetricsFor(QSize logicalScreen) {
    // The smaller of the two directions rules, measured against the 4:3 logical screen.
    const int height = std::max(1, std::min(logicalScreen.height(), logicalScreen.width() * 3 / 4));
    ThemeMetrics m;
    m.screen = logicalScreen;
    m.touch = std::clamp(scaled(44, height), ThemeMetrics::kMinTouch, 72);
    m.text = std::clamp(scaled(16, height), 13, 26);
    m.buttonText = std::clamp(scaled(17, height), 14, 28);
    m.fieldText = std::clamp(scaled(18, height), 14, 30);
    m.captionText = std::clamp(scaled(19, height), 15, 32);
    m.indicator = std::clamp(scaled(28, height), 24, 44);
    m.margin = std::clamp(scaled(10, height), 6, 20);
    m.spacing = std::clamp(scaled(6, height), 4, 12);
    return m;
}

const ThemeMetrics& CurrentThemeMetrics() { return appliedMetrics(); }

QString ThemeStyleSheet(const ThemeMetrics& m) {
    // A style sheet's minimum sizes are those of the content, without padding and border;
    // these are subtracted so that a control's whole height is the touch size. Buttons get
    // no minimum width here: a style sheet's minimum width becomes the widget's own minimum,
    // which lets a crowded layout squeeze a button below its caption. The padding keeps a
    // one-character button a touch target; square keys set their own minimum.
    // %1 touch, %2 text, %3 button text, %4 field text, %5 caption, %6 indicator,
    // %7 button content height, %8 field content height.
    return QStringLiteral(R"(
QDialog, QWidget {
    background-color: #1d2127;
    color: #eef1f4;
    font-size: %2px;
}
QDialog {
    border: 2px solid #3d4652;
}
QLabel {
    background: transparent;
}
QLabel#lCaption, QLabel#lTitle {
    font-size: %5px;
    font-weight: bold;
    color: #f5b82e;
}
QLabel#lMessage {
    font-size: %3px;
}
QLabel#lPrompt {
    font-size: %5px;
}
QPushButton, QToolButton {
    min-height: %7px;
    padding: 2px 14px;
    font-size: %3px;
    color: #eef1f4;
    background-color: #343b45;
    border: 2px solid #4c5663;
    border-radius: 8px;
}
QPushButton:hover {
    background-color: #3d4551;
}
QPushButton:focus {
    border: 3px solid #f5b82e;
}
QPushButton:default {
    border-color: #4aa3ff;
}
QPushButton:pressed, QPushButton:checked {
    background-color: #f5b82e;
    border-color: #ffd770;
    color: #14171b;
}
QPushButton:disabled {
    color: #6b7480;
    background-color: #262b32;
    border-color: #323842;
}
QLineEdit, QComboBox, QSpinBox, QDateEdit {
    min-height: %8px;
    padding: 0 10px;
    font-size: %4px;
    color: #ffffff;
    background-color: #0f1216;
    border: 2px solid #4c5663;
    border-radius: 6px;
    selection-background-color: #f5b82e;
    selection-color: #14171b;
}
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDateEdit:focus {
    border: 3px solid #f5b82e;
}
QComboBox QAbstractItemView {
    font-size: %4px;
    background-color: #1d2127;
    selection-background-color: #f5b82e;
    selection-color: #14171b;
}
QListView, QListWidget, QTreeView, QTableView {
    background-color: #12161b;
    alternate-background-color: #181d23;
    border: 2px solid #3d4652;
    font-size: %4px;
}
QListView::item, QTreeView::item, QTableView::item {
    min-height: %1px;
    padding: 0 8px;
}
QListView::item:selected, QTreeView::item:selected, QTableView::item:selected {
    background-color: #f5b82e;
    color: #14171b;
}
QCheckBox, QRadioButton {
    min-height: %1px;
    spacing: 12px;
}
QCheckBox::indicator, QRadioButton::indicator {
    width: %6px;
    height: %6px;
    background-color: #0f1216;
    border: 2px solid #8a96a3;
    border-radius: 4px;
}
QCheckBox::indicator:checked, QRadioButton::indicator:checked {
    background-color: #f5b82e;
    border-color: #ffd770;
}
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {
    border-color: #4c5663;
}
QGroupBox {
    font-weight: bold;
}
QTabBar::tab {
    min-height: %8px;
    min-width: 100px;
    padding: 0 14px;
    background-color: #2a3038;
    border: 2px solid #3d4652;
    border-bottom: none;
}
QTabBar::tab:selected {
    background-color: #f5b82e;
    color: #14171b;
}
QScrollBar:vertical {
    width: %1px;
    background: #1d2127;
}
QScrollBar:horizontal {
    height: %1px;
    background: #1d2127;
}
QScrollBar::handle {
    background: #4c5663;
    border-radius: 6px;
    min-height: %1px;
    min-width: %1px;
}
)")
        .arg(m.touch)
        .arg(m.text)
        .arg(m.buttonText)
        .arg(m.fieldText)
        .arg(m.captionText)
        .arg(m.indicator)
        .arg(m.touch - 2 * (2 + 2))
        .arg(m.touch - 2 * 2);
}

QString ThemeStyleSheet() { return ThemeStyleSheet(CurrentThemeMetrics()); }

void ApplyTheme(QApplication& app, QSize logicalScreen) {
    appliedMetrics() = ThemeMetricsFor(logicalScreen);
    QFont font = app.font();
    font.setPixelSize(appliedMetrics().text);
    app.setFont(font);
    app.setStyleSheet(ThemeStyleSheet(appliedMetrics()));
    CentreDialogsOnProgramScreen(app);
}

}  // namespace rz
