#include <gtest/gtest.h>

#include <QApplication>

#include "host/theme.h"

// The dialog tests need one application object for the whole run, themed as the program
// is; without a display they use the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rz::ApplyTheme(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
