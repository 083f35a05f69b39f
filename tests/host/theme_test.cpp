/*
 * Checks that ThemeMetricsFor scales touch sizes and font sizes with the screen within fixed
 * limits. It then checks that, after ApplyTheme has changed the application-wide style, the
 * message box and text prompt lay out every button and the edit field at least kMinTouch pixels
 * wide and high.
 */
#include "host/theme.h"

#include "host/message_box.h"
#include "host/text_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace rz {
namespace {

// The sizes follow the screen, but a touch target never drops below 40 pixels and the type
// never grows without bound.
TEST(Theme, MetricsFollowTheScreenWithinTouchLimits) {
    struct Case {
        QSize screen;
        int touch;
    };
    // 1440x1080 and 1920x1080 both give 72 because the 1080 height rules. 640x480 and smaller,
    // down to an empty 0x0 size, all stay at the 40-pixel floor.
    const Case cases[] = {
        {{800, 600}, 44}, {{1440, 1080}, 72}, {{1920, 1080}, 72}, {{640, 480}, 40}, {{320, 240}, 40}, {{0, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()));
        const ThemeMetrics m = ThemeMetricsFor(c.screen);
        EXPECT_EQ(m.touch, c.touch);
        EXPECT_EQ(m.screen, c.screen);
        // These hold at every size: the indicator is at least 24, and text ≤ button text ≤ caption
        // text.
        EXPECT_GE(m.indicator, 24);
        EXPECT_LE(m.text, m.buttonText);
        EXPECT_LE(m.buttonText, m.captionText);
    }
    // A wide screen is ruled by its height, a tall one by its width.
    EXPECT_EQ(ThemeMetricsFor({2000, 600}).touch, ThemeMetricsFor({800, 600}).touch);
    EXPECT_EQ(ThemeMetricsFor({800, 2000}).touch, ThemeMetricsFor({800, 600}).touch);
}

TEST(Theme, ButtonsAndFieldsAreTouchTargetsOnTheLogicalScreen) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The font is saved because ApplyTheme changes application-wide state, and the last two lines
    // restore it for later tests in the same process.
    const QFont font = QApplication::font();
    ApplyTheme(*app);
    EXPECT_EQ(CurrentThemeMetrics().screen, QSize(800, 600));
    {
        TfrmMessage box(0);
        box.setButtons(kButtonsYesAbort);
        box.show();
        for (const QPushButton* button : box.buttons()) {
            EXPECT_GE(button->height(), ThemeMetrics::kMinTouch) << button->objectName().toStdString();
            EXPECT_GE(button->width(), ThemeMetrics::kMinTouch) << button->objectName().toStdString();
        }

        TfrmTextPrompt prompt("Name", "", false, 0);
        prompt.show();
        EXPECT_GE(prompt.findChild<QLineEdit*>("edText")->height(), ThemeMetrics::kMinTouch);
        for (const QPushButton* button : prompt.findChildren<QPushButton*>()) {
            EXPECT_GE(button->height(), ThemeMetrics::kMinTouch) << button->objectName().toStdString();
            EXPECT_GE(button->width(), ThemeMetrics::kMinTouch) << button->objectName().toStdString();
        }
        // The keyboard prompt must fit across the 800-pixel logical screen.
        EXPECT_LE(prompt.frameGeometry().width(), 800);
    }
    app->setStyleSheet(QString());
    QApplication::setFont(font);
}

}  // namespace
}  // namespace rz
