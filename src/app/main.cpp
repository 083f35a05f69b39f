// Ruvu Vuveradava: the touch-screen dart-tournament manager.

#include <QApplication>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/program_folder.h"
#include "host/theme.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruvu Vuveradava"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruvu Vuveradava"));
    QApplication::setQuitOnLastWindowClosed(false);
    rz::ApplyTheme(app);

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const rz::CommandLine commandLine = rz::CommandLine::Parse(arguments);

    rz::Tdata::Options options;
    options.programFolder = rz::FindProgramFolder(QCoreApplication::applicationFilePath().toStdString());
    options.languageIndex = rz::ReadLanguageIndex();

    rz::TfrmMain main(commandLine, options);
    QObject::connect(&main, &rz::TfrmMain::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!main.Show()) return 1;
    return QApplication::exec();
}
