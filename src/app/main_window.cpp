#include "app/main_window.h"

#include "app/challenge_dialogs.h"
#include "app/correction_dialogs.h"
#include "app/correction_flow.h"
#include "app/ladder_flows.h"
#include "app/late_entry_flows.h"
#include "app/live_view.h"
#include "app/settings_flow.h"
#include "app/statistics_reset.h"
#include "dialogs/key_mapping.h"
#include "engine/state_file.h"
#include "host/message_box.h"
#include "host/screen_area.h"

#include <QPointer>

#include <utility>

namespace rz {

namespace {

// A database file lost from a program folder that has been used is asked about in the
// program's question box before anything is opened; No (which also answers Enter) ends it.
Tdata::Options AskingThroughHost(Tdata::Options options, DialogHost& host) {
    if (!options.askEmptyDatabase)
        options.askEmptyDatabase = [&host](const std::string& caption, const std::string& message,
                                           const std::string& description) {
            return host.Question(caption, message, description, kButtonsYesNo | kNoIsDefault,
                                 static_cast<int>(MessageIcon::Warning)) == mr::Yes;
        };
    return options;
}

}  // namespace

TfrmMain::TfrmMain(const CommandLine& commandLine, Tdata::Options options)
    : commandLine_(commandLine),
      host_(options.languageIndex),
      data_(std::make_unique<Tdata>(AskingThroughHost(std::move(options), host_))),
      dialogFlows_(*data_, host_) {
    commandLine_.ApplyPriority();
    MainSurfaceOptions surfaceOptions;
    surfaceOptions.windowed = commandLine_.window;
    surfaceOptions.maxFps = commandLine_.maxFps;
    surfaceOptions.sync = commandLine_.sync;
    window_ = std::make_unique<MainSurface>(&data_->surface, surfaceOptions);
    window_->setTitle(QStringLiteral("Ruvu Vuveradava"));
    // Dialogs open centred on the logical screen: the window, or the letterboxed area.
    SetProgramScreenArea([surface = QPointer<MainSurface>(window_.get())] {
        if (!surface || !surface->isVisible()) return QRect();
        const QRect area = surface->logicalRect().toRect();
        return QRect(surface->mapToGlobal(area.topLeft()), area.size());
    });
    data_->surface.setBackend(&window_->backend());
    window_->onFrame = [this] { data_->ComposeFrame(); };
    input_ = std::make_unique<InputDispatcher>(*data_, hostDialogs_);
    input_->hooks().close = [this] { window_->close(); };
    // The evening's journal takes every result entered on a machine row, the corrections and
    // every change of a tournament's field, its start and its deletion.
    auto journal = std::make_shared<Journal>(data_->folders.var.substr(0, data_->folders.var.find_last_not_of('/') + 1));
    input_->hooks().journalTournament = [this, journal](const TGame& t, const char* action) {
        JournalLine(*data_, *journal, &t, nullptr, action);
    };
    input_->hooks().newTournament = [this, journal] {
        const int before = data_->engine->GameCount();
        dialogFlows_.NewTournament();
        // Every tournament the dialog added gets its start line (with its draw), not just the last.
        for (int i = before; i < data_->engine->GameCount(); ++i)
            JournalLine(*data_, *journal, data_->engine->Game(i), nullptr, "start");
    };
    auto playerChoice = std::make_shared<QtPlayerChoiceDialog>(*data_);
    auto lateEntries = std::make_shared<LateEntryFlows>(*data_, *playerChoice);
    input_->hooks().addPlayers = [this, playerChoice, lateEntries, journal](int entry) {
        const std::string before = SaveStateToBytes(*data_->engine);
        const bool ok = lateEntries->RunMenuEntry(entry);
        if (const TGame* t = data_->engine->Game(data_->ShownView()); t && SaveStateToBytes(*data_->engine) != before)
            JournalLine(*data_, *journal, t, nullptr, entry == 1 ? "late entry" : entry == 2 ? "withdrawal" : "replacement");
        return ok;
    };
    input_->hooks().addPlayersAlone = [playerChoice, lateEntries] { lateEntries->ShowAlone(); };
    // The ladders keep their challenge dialogs alive as long as they live themselves.
    auto challengeDialogs = std::make_shared<QtChallengeDialogs>(*data_, host_);
    std::shared_ptr<LadderFlows> ladders(new LadderFlows(*data_, *challengeDialogs),
                                         [challengeDialogs](LadderFlows* flows) { delete flows; });
    ladders->Connect(input_->hooks(), ladders);
    auto settings = std::make_shared<SettingsFlow>(*data_, host_, [ladders] { return ladders->Build(); });
    // The live view for phones and second screens follows the settings as soon as they are applied.
    live_ = std::make_shared<LiveView>(*data_);
    input_->hooks().settings = [settings, live = live_] {
        settings->Run();
        live->ApplySettings();
    };
    auto entering = std::make_shared<PGameItem>(nullptr);
    input_->hooks().stampLastGame = [this, entering](PGameItem game) {
        data_->StampLastGame(game);
        *entering = game;
    };
    auto journalResult = [this, journal, entering] {
        PGameItem game = std::exchange(*entering, nullptr);
        if (!game || game->State != gsFinished) return;
        JournalLine(*data_, *journal, nullptr, game, "result");
        // The result that ended the tournament: the final, or the third-place match after it.
        if (game->Tournament && !game->Tournament->FRunning) JournalLine(*data_, *journal, nullptr, game, "game end");
    };
    auto correctionDialog = std::make_shared<QtCorrectionDialogs>(data_->lan);
    auto correction = std::make_shared<CorrectionFlow>(*data_, hostDialogs_, *correctionDialog, *journal);
    input_->hooks().correctResult = [this, correction, correctionDialog, journal](PGameItem game) {
        correction->Run(game, [this] { return input_->CheckPassword(2, CorrectionFlow::kTextPassword); });
    };
    // Ctrl+Alt+R, once the operator gave the settings password and said yes.
    input_->hooks().resetStatistics = [this, journal] { ResetAllStatistics(*data_, *journal); };
    input_->hooks().loadRanking = [this](const char* sex) {
        if (data_->loadRanking) data_->loadRanking(sex);
    };
    window_->onPointerDown = [this, journalResult, journal](int x, int y, Qt::MouseButton) {
        input_->PointerDown(x, y);
        journalResult();
        // Lines that wait are tried again after every touch, not only before the next line.
        if (journal->Waiting() > 0) ReportJournal(*data_, *journal, journal->WriteWaiting());
        input_->ShowNotices();
    };
    window_->onPointerMove = [this](int x, int y) { input_->PointerMove(x, y); };
    window_->onPointerUp = [this](int, int) {
        input_->PointerUp();
        input_->ShowNotices();
    };
    window_->onKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        input_->KeyDown(ShortCutFromQt(key, modifiers));
        input_->ShowNotices();
    };
    window_->onWheel = [this](int steps) {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            if (steps < 0)
                input_->WheelDown();
            else
                input_->WheelUp();
        }
    };
    window_->onClose = [this] { FormClose(); };
}

TfrmMain::~TfrmMain() {
    if (!closing_) FormClose();
}

bool TfrmMain::Show() {
    if (!data_->StartupError().empty()) {
        // An operator who chose to end at the question about a lost database has read it.
        if (!data_->StartupDeclined()) host_.Message("Error", data_->StartupError(), {});
        closing_ = true;  // nothing was started, so nothing is written at the end
        return false;
    }
    if (!data_->iconError.empty()) host_.Message("Error", data_->iconError, {});
    window_->showSurface();
    data_->ShowScreen();
    live_->ApplySettings();
    window_->setTimerEnabled(true);
    input_->ShowNotices();
    return true;
}

void TfrmMain::setDialogs(FlowDialogs* dialogs) {
    auto hooks = input_->hooks();
    input_ = std::make_unique<InputDispatcher>(*data_, dialogs ? *dialogs : hostDialogs_, std::move(hooks));
}

void TfrmMain::CloseFlow() { input_->CloseFlow(); }

void TfrmMain::FormClose() {
    if (closing_) return;
    closing_ = true;
    window_->setTimerEnabled(false);
    data_->Shutdown();
    emit closed();
}

}  // namespace rz
