#include "host/theme.h"

#include <QApplication>
#include <QFont>

namespace rz {

QString ThemeStyleSheet() {
    return QStringLiteral(R"(
QDialog, QWidget {
    background-color: #1d2127;
    color: #eef1f4;
    font-size: 20px;
}
QDialog {
    border: 2px solid #3d4652;
}
QLabel {
    background: transparent;
}
QLabel#lCaption, QLabel#lTitle {
    font-size: 24px;
    font-weight: bold;
    color: #f5b82e;
}
QLabel#lMessage {
    font-size: 22px;
}
QPushButton, QToolButton {
    min-height: 56px;
    min-width: 56px;
    padding: 4px 14px;
    font-size: 22px;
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
    min-height: 56px;
    padding: 0 12px;
    font-size: 26px;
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
    font-size: 22px;
    background-color: #1d2127;
    selection-background-color: #f5b82e;
    selection-color: #14171b;
}
QListView, QListWidget, QTreeView, QTableView {
    background-color: #12161b;
    alternate-background-color: #181d23;
    border: 2px solid #3d4652;
    font-size: 22px;
}
QListView::item, QTreeView::item, QTableView::item {
    min-height: 56px;
    padding: 0 8px;
}
QListView::item:selected, QTreeView::item:selected, QTableView::item:selected {
    background-color: #f5b82e;
    color: #14171b;
}
QCheckBox, QRadioButton {
    min-height: 56px;
    spacing: 14px;
}
QCheckBox::indicator, QRadioButton::indicator {
    width: 36px;
    height: 36px;
}
QTabBar::tab {
    min-height: 56px;
    min-width: 120px;
    padding: 0 18px;
    background-color: #2a3038;
    border: 2px solid #3d4652;
    border-bottom: none;
}
QTabBar::tab:selected {
    background-color: #f5b82e;
    color: #14171b;
}
QScrollBar:vertical {
    width: 40px;
    background: #1d2127;
}
QScrollBar:horizontal {
    height: 40px;
    background: #1d2127;
}
QScrollBar::handle {
    background: #4c5663;
    border-radius: 6px;
    min-height: 56px;
    min-width: 56px;
}
)");
}

void ApplyTheme(QApplication& app) {
    QFont font = app.font();
    font.setPixelSize(20);
    app.setFont(font);
    app.setStyleSheet(ThemeStyleSheet());
}

}  // namespace rz
