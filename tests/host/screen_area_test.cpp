#include "host/screen_area.h"

#include "host/dialog_caption.h"
#include "host/message_box.h"
#include "host/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace rz {
namespace {

class ScreenArea : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = QApplication::font();
        ApplyTheme(*qApp);
    }
    void TearDown() override {
        SetProgramScreenArea({});
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }
    QFont font_;
};

// Every dialog opens centred on the program's screen area, wherever that lies on the
// desktop and whatever its parent is; one larger than the area keeps its top left corner
// on it.
TEST_F(ScreenArea, DialogsOpenCentredOnTheProgramsScreen) {
    struct Case {
        QRect area;
        QSize dialog;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{0, 0, 800, 600}, {400, 300}, {200, 150}},
        {{240, 0, 1440, 1080}, {800, 600}, {560, 240}},
        {{100, 50, 800, 600}, {401, 301}, {299, 199}},
        {{100, 50, 800, 600}, {900, 700}, {100, 50}},
    };
    QWidget parent;
    parent.setGeometry(700, 500, 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.x());
        SetProgramScreenArea([&c] { return c.area; });
        EXPECT_EQ(ProgramScreenArea(), c.area);
        QDialog dialog(&parent, Qt::Dialog | Qt::FramelessWindowHint);
        dialog.setFixedSize(c.dialog);
        dialog.show();
        EXPECT_EQ(dialog.frameGeometry().topLeft(), c.topLeft);
        dialog.hide();
        // A second showing is centred again, also after the dialog was moved.
        dialog.move(0, 0);
        dialog.show();
        EXPECT_EQ(dialog.frameGeometry().topLeft(), c.topLeft);
    }
}

TEST_F(ScreenArea, WithoutTheProgramsScreenTheDesktopCentreIsTaken) {
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    SetProgramScreenArea([] { return QRect(); });  // the main window is not shown yet
    EXPECT_EQ(ProgramScreenArea(), desktop);
    TfrmMessage box(0);
    box.setButtons(buttonBit(MessageButton::OK));
    box.show();
    EXPECT_LE((box.frameGeometry().center() - desktop.center()).manhattanLength(), 2);
}

// The caption line of a frameless dialog follows its window title, takes no room without
// one, and keeps the whole title as its text when it is drawn shortened.
TEST_F(ScreenArea, CaptionFollowsTheWindowTitle) {
    QDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setWindowTitle("Kontakt");
    auto* caption = new DialogCaption(dialog, Qt::ElideLeft);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(caption);
    dialog.setFixedWidth(120);
    dialog.show();
    EXPECT_EQ(caption->objectName(), "lCaption");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), "Kontakt");
    const QString deep = "/home/venue/rizazive/files/Turniere der Saison 2026/";
    dialog.setWindowTitle(deep);
    EXPECT_EQ(caption->text(), deep);
    EXPECT_LE(caption->width(), 120);
    dialog.setWindowTitle(QString());
    EXPECT_FALSE(caption->isVisible());
}

}  // namespace
}  // namespace rz
