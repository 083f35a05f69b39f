#include "host/theme.h"

#include "host/message_box.h"
#include "host/text_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace rz {
namespace {

TEST(Theme, ButtonsAndFieldsAreLargeEnoughToTouch) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ApplyTheme(*app);
    {
        TfrmMessage box(0);
        box.setButtons(kButtonsYesAbort);
        box.show();
        for (const QPushButton* button : box.buttons())
            EXPECT_GE(button->height(), 56) << button->objectName().toStdString();

        TfrmTextPrompt prompt("Name", "", false, 0);
        prompt.show();
        EXPECT_GE(prompt.findChild<QLineEdit*>("edText")->height(), 56);
        for (const QPushButton* button : prompt.findChildren<QPushButton*>())
            EXPECT_GE(button->height(), 56) << button->objectName().toStdString();
    }
    app->setStyleSheet(QString());
}

}  // namespace
}  // namespace rz
