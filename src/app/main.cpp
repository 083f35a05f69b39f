// Ruvu Vuveradava: the touch-screen dart-tournament manager.

#include <QApplication>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/program_folder.h"
#include "app/program_lock.h"
#include "base/cp1252.h"
#include "base/damaged_file.h"
#include "host/dialog_host.h"
#include "lang/program_language.h"
#include "host/theme.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const rz::CommandLine commandLine = rz::CommandLine::Parse(arguments);
    const std::string executable = rz::ExecutablePath(argv[0]);

    // --help and --version answer without a display, before Qt looks for one.
    if (commandLine.version) {
        std::printf("%s\n", rz::VersionLine().c_str());
        return 0;
    }
    if (commandLine.help) {
        const rz::ProgramFolderChoice choice = rz::ChooseProgramFolder(executable, rz::FolderEnvironment::Current());
        std::printf("%s", rz::HelpText(rz::DescribeProgramFolder(choice)).c_str());
        return 0;
    }

    // Every file the program creates is its owner's alone: the contacts, the settings document
    // and the state file hold personal data and passwords, and nothing else needs other readers.
    ::umask(077);
    rz::FolderProblem folderProblem;
    const std::string programFolder = rz::FindProgramFolder(executable, &folderProblem);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruvu Vuveradava"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruvu Vuveradava"));
    QApplication::setQuitOnLastWindowClosed(false);
    rz::ApplyTheme(app);

    rz::Tdata::Options options;
    options.programFolder = programFolder;
    options.languageIndex = rz::ReadLanguageIndex();

    // A data folder that cannot be used is told with its path and the reason; the program then
    // ends without writing anywhere else. The texts are the program's own: the language files
    // are in the folder that failed.
    if (programFolder.empty()) {
        std::fprintf(stderr, "rizazive: the program's data folder cannot be used: %s\n", folderProblem.text().c_str());
        rz::TzvLan lan;
        rz::LoadProgramLanguage(lan, std::string(), options.languageIndex);
        const std::string reason =
            folderProblem.insideInstalled ? lan.text(231) : rz::utf8ToCp1252(folderProblem.reason);
        rz::QtDialogHost(options.languageIndex)
            .Message(lan.text(131), lan.formatted(230, {rz::utf8ToCp1252(folderProblem.path), reason}), {});
        return 1;
    }

    // A second program on the same folder would overwrite the first one's files: it says so
    // and ends, having written nothing.
    const rz::ProgramFolders folders = rz::ProgramFolders::From(options.programFolder);
    rz::ProgramLock lock;
    if (!lock.Acquire(folders.var) && lock.HeldElsewhere()) {
        rz::TzvLan lan;
        rz::LoadProgramLanguage(lan, folders.languageFile(options.languageIndex), options.languageIndex);
        const std::string text = lan.text(118);
        std::fprintf(stderr, "rizazive: %s\n", rz::cp1252ToUtf8(text).c_str());
        rz::QtDialogHost(options.languageIndex).Message(lan.text(131), text, {});
        return 1;
    }
    // What interrupted saves of an earlier run left behind; no other program writes here now.
    rz::removeStaleTemporaryFiles(folders.var);

    rz::TfrmMain main(commandLine, options);
    QObject::connect(&main, &rz::TfrmMain::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!main.Show()) return 1;
    return QApplication::exec();
}
