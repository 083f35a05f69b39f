#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dg_menu.h"
#include "app/pending_endings.h"
#include "app/program_folder.h"
#include "app/view_state.h"
#include "base/clock.h"
#include "base/random.h"
#include "db/contact_store.h"
#include "db/databases.h"
#include "db/statistics_store.h"
#include "engine/rizazive.h"
#include "lang/zv_lan.h"
#include "render/render_surface.h"
#include "settings/game_data.h"
#include "views/machine_banner.h"
#include "views/match_box.h"
#include "views/statistics_ranking.h"

namespace rz {

// A machine as the device table keeps it.
struct MachineRecord {
    std::string name;
    std::uint32_t bgColor = 0xFF0000;   // 24-bit, red in the low byte: blue
    std::uint32_t textColor = 0xFFFFFF;
};

// The application data module: owns everything that lives longer than one dialog (settings,
// language, engine, menus, drawing lists, pictures, the view state) and composes the frames.
class Tdata {
public:
    struct Options {
        std::string programFolder;
        int languageIndex = 0;  // 0 German, otherwise English
        Clock* clock = nullptr;
        // Stands in for the device table when set (tests); otherwise the machines come from the
        // statistics database, which gets one machine "Gerät 1" on its first start.
        std::function<std::vector<MachineRecord>()> machines;
        // Asked (caption, message, description; Windows-1252) when a database file is missing or
        // empty in a program folder that has held one: true starts with an empty database, false
        // ends the program. Without it such a start ends.
        std::function<bool(const std::string&, const std::string&, const std::string&)> askEmptyDatabase;
    };

    explicit Tdata(Options options);
    ~Tdata();

    // Start-up once the surface can draw: graphics package, fonts, tab bar, background, the
    // daily bookkeeping, and the faded change from the start view to the best-of view.
    void ShowScreen();
    // One frame, in the fixed order of the main screen.
    void ComposeFrame();
    // Writes the running tournaments to the state file; false when that failed. A failure is
    // reported to the operator (once as a notice, then in the fading message box while it
    // lasts) unless `report` is false; the state stays in memory and the next change retries.
    bool SaveState(bool report = true);
    // Counts the calls of SaveState: every result, correction, late entry and tournament start
    // goes through it, so a change of this number tells the live view to publish a new state.
    std::uint64_t ChangeCount() const { return changeCount_; }
    // True while the last results could not be written to the state file.
    bool StateUnsaved() const { return stateUnsaved_; }
    // Books the endings that wait for the database, every few seconds from the frame loop,
    // without waiting for a lock.
    void RetryPendingEndings();
    // Keeps ended tournament `t` beside the state file for a restart (again after a
    // correction). One whose file cannot be written waits: the operator is told once, the
    // state file carries it, and every later save and the next start try again; once its
    // file is written the operator is told that too. `carried`: the state file carried it
    // from an earlier run, where the operator was told it waits.
    void KeepEnded(const TGame& t, bool carried = false);
    // The run stamps of the ended tournaments that wait to be kept.
    const std::vector<std::uint64_t>& EndedWaiting() const { return endedWaiting_; }
    // Shutdown: the state file is written.
    void Shutdown();

    void LoadBackgroundPicture();
    // Empty when start-up went well; otherwise the message for the operator ("Failed to load
    // Dart database"), after which the program ends.
    const std::string& StartupError() const { return startupError_; }
    // True when the operator chose to end rather than start with an empty database: the
    // question named the file, so nothing more is shown.
    bool StartupDeclined() const { return startupDeclined_; }
    // What the last database failure ran into, in the operator's language ("locked by another
    // program", "no space left on device", "read-only", ...).
    std::string DatabaseProblem() const;
    // The message for statistics that could not be booked and wait: the file and what is wrong.
    std::string StatisticsWaitText() const;
    // Stamps both players' last game (a result is being entered on a machine row); false when
    // the database did not take it. The result goes on either way; the operator is told once
    // while the stamps fail, and again only after one was saved in between.
    bool StampLastGame(PGameItem game);
    // Ctrl+Alt+R: every player's statistics back to zero.
    bool ResetStatistics();
    bool HasDatabases() const { return statistics != nullptr; }
    // The shown view: a tournament index, kBestOfView or kStartView.
    int ShownView() const { return engine->FShowGame; }
    void ShowMessage(const std::string& text, int width = 550);

    ProgramFolders folders;
    Databases databases;
    std::unique_ptr<StatisticsStore> statistics;  // null without databases
    std::unique_ptr<ContactStore> contacts;
    // Rebuilds the statistics ranking for "m", "w" or "" (all); set by the ranking view.
    std::function<void(const char* sex)> loadRanking;
    int languageIndex = 0;
    Clock* clock;
    TzvLan lan;
    TGameData settings;
    std::unique_ptr<TRizaZive> engine;
    RenderSurface surface;
    Picture background;
    TitlePictures titlePictures;
    LargePictureLoader largePictures;  // set by the contact database
    StatisticsRanking ranking{&surface};  // the best-of view with ladder mode off
    TdgMenu tournamentMenu{125, 420};
    TdgMenu programMenu{0, 420};
    ViewState view;
    // The dialogs' icon sets from the resource container, as stored (PNG strips): 16 and 24
    // pixels, each normal, disabled and highlighted ("XP16e.icl", "XP16d.icl", "XP16h.icl", ...).
    // Missing entries stay empty.
    std::array<std::string, 6> iconSets;
    static constexpr const char* kIconSetNames[6] = {"XP16e.icl", "XP16d.icl", "XP16h.icl",
                                                     "XP24e.icl", "XP24d.icl", "XP24h.icl"};
    // The decompression error of a damaged resource container, shown once at start; the program
    // then runs without icons.
    std::string iconError;

    // Draws the best-of view (statistics ranking or ladder); set by the views that own it.
    std::function<void(RenderSurface&, float fade)> drawBestView;
    const BestOfPairing* pendingBestOf = nullptr;
    // Messages of the drawing layer (a pattern that cannot be drawn).
    std::vector<std::string> drawMessages;
    // Messages for the operator that arose where no dialog may open (start-up, inside a
    // result): shown in message boxes, in order, once the current input has been handled.
    std::vector<std::string> notices;
    PendingEndings pendingEndings;

    // How long a write from the frame loop waits for another program's lock, in ms; longer
    // waits would freeze the screen. Waiting endings are retried instead.
    static constexpr int kFrameLoopBusyMs = 300;
    static constexpr int kRetryIntervalMs = 3000;

private:
    bool OpenDatabases(std::vector<MachineRecord>& machines, const Options& options);
    // False when the operator (or a start without anyone to ask) declined to replace a
    // missing or empty database file of a folder that has held one.
    bool ConfirmEmptyDatabases(const Options& options);
    // Whether the program folder has been used before: a state file, kept ended tournaments,
    // waiting endings or a journal.
    bool FolderHasHistory() const;
    void LoadIconSets();
    void GameEnded(int gameIndex);
    void ConnectEngineEvents();
    void DrawTabBarAndSideButtons();
    void DrawMessageBox();
    void StepTransition();
    void StepSideButtons();

    void LoadSavedState();
    // Tries again to keep the ended tournaments that wait; forgets those no longer held.
    void KeepWaitingEnded();

    SeededRandom random_;
    std::string startupError_;
    bool startupDeclined_ = false;
    bool stateUnsaved_ = false;
    bool stampFailed_ = false;  // the last stamp of a last game failed and the operator was told
    std::uint64_t changeCount_ = 0;
    std::vector<std::uint64_t> endedWaiting_;  // ended tournaments not yet kept (run stamps)
    // The state file could not be read and could not be moved aside: it is never written over.
    bool stateProtected_ = false;
    std::uint32_t lastRetryTick_ = 0;
    bool retrySoon_ = true;
    TreeDrawContext tree_;
    BannerContext banner_;
};

}  // namespace rz
