#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dg_menu.h"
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
    };

    explicit Tdata(Options options);
    ~Tdata();

    // Start-up once the surface can draw: graphics package, fonts, tab bar, background, the
    // daily bookkeeping, and the faded change from the start view to the best-of view.
    void ShowScreen();
    // One frame, in the fixed order of the main screen.
    void ComposeFrame();
    // Writes the running tournaments to the state file; false when that failed.
    bool SaveState();
    // Shutdown: the state file is written.
    void Shutdown();

    void LoadBackgroundPicture();
    // Empty when start-up went well; otherwise the message for the operator ("Failed to load
    // Dart database"), after which the program ends.
    const std::string& StartupError() const { return startupError_; }
    // Stamps both players' last game (a result is being entered on a machine row).
    void StampLastGame(PGameItem game);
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

private:
    bool OpenDatabases(std::vector<MachineRecord>& machines);
    void LoadIconSets();
    void GameEnded(int gameIndex);
    void ConnectEngineEvents();
    void DrawTabBarAndSideButtons();
    void DrawMessageBox();
    void StepTransition();
    void StepSideButtons();

    SeededRandom random_;
    std::string startupError_;
    TreeDrawContext tree_;
    BannerContext banner_;
};

}  // namespace rz
