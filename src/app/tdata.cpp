#include "app/tdata.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/damaged_file.h"
#include "base/tdatetime.h"
#include "container/decompression_error.h"
#include "container/resource_container.h"
#include "db/device_store.h"
#include "db/game_end.h"
#include "app/ended_tournaments.h"
#include "app/ladder_flows.h"
#include "views/empty_ladder.h"
#include "views/player_pictures.h"
#include "engine/state_file.h"
#include "lang/program_language.h"
#include "settings/settings_file.h"

namespace rz {

namespace fs = std::filesystem;

Tdata::Tdata(Options options)
    : folders(ProgramFolders::From(options.programFolder)),
      languageIndex(options.languageIndex),
      clock(options.clock ? options.clock : &systemClock()),
      pendingEndings(folders.var) {
    std::error_code ec;
    fs::create_directories(folders.var, ec);

    // Language, menus, settings. A language file that is missing or lacks texts is named to
    // the operator; the program then speaks with the texts it carries itself.
    if (std::string problem = LoadProgramLanguage(lan, folders.languageFile(languageIndex), languageIndex);
        !problem.empty())
        notices.push_back(std::move(problem));
    tournamentMenu.Add(1, 49, lan.text(109));
    tournamentMenu.Add(3, 50, lan.text(110));
    tournamentMenu.Add(2, 52, lan.text(111));
    programMenu.Add(5, 19, lan.text(112));
    programMenu.Add(6, 51, lan.text(113));
    programMenu.Add(4, 18, lan.text(114));
    view.transitionActive = false;
    view.transitionLevel = 1.0f;
    std::string settingsKept;
    if (loadSettings(settings, folders.settingsFile(), &settingsKept) == SettingsLoadResult::Damaged)
        notices.push_back(lan.formatted(122, {settingsKept.empty() ? folders.settingsFile() : settingsKept}));

    // The engine with the venue's machines; the draw is seeded from the clock.
    engine = std::make_unique<TRizaZive>(clock, &random_);
    std::vector<MachineRecord> machines;
    if (options.machines) {
        machines = options.machines();
        if (machines.empty()) machines.push_back({MachineName(lan, 1), 0xFF0000, 0xFFFFFF});
    } else if (!OpenDatabases(machines, options)) {
        // The program cannot work without both databases: the caller shows the message and
        // ends in an orderly way. The engine still exists, so nothing below has to check.
        engine = std::make_unique<TRizaZive>(clock, &random_);
        return;
    }
    for (const MachineRecord& m : machines) {
        engine->AddAutomat(m.name);
        TAutomatItem2& added = engine->Automaten()[engine->Automaten().Count() - 1];
        added.FBgColor = static_cast<int>(m.bgColor);
        added.FTextColor = static_cast<int>(m.textColor);
    }
    view.homeX = 0;
    view.SetMachineRows(engine->Automaten().Count());
    LoadScreenTexts(lan, banner_.texts);
    engine->FtxtFreilos = lan.text(115);
    ConnectEngineEvents();
    LoadSavedState();

    view.sideButtons[1].selected = true;
    for (std::size_t i = 2; i < view.sideButtons.size(); ++i) view.sideButtons[i].selected = false;
    view.panX = view.panY = 0;
    view.targetX = view.homeX;
    view.targetY = view.homeY;
    surface.onMessage = [this](const std::string& text) {
        if (drawMessages.size() < 16) drawMessages.push_back(text);
    };
    LoadIconSets();
}

void Tdata::LoadSavedState() {
    std::error_code ec;
    const std::string file = folders.stateFile();
    const bool damaged = fs::exists(file, ec) && !LoadState(*engine, file);
    // The evening's ended tournaments come back beside the running ones, before anything is
    // saved (a save keeps only the files of the ended tournaments the engine holds).
    std::vector<std::string> keptEnded;
    EndedTournaments(folders.var).Restore(*engine, clock->now(), keptEnded);
    // Running tournaments from a state file written before run stamps get theirs now and on
    // disk at once: their endings are then recorded against a second booking, and each one,
    // once ended, is kept in a file of its own (without a stamp they would all share one).
    bool stamped = false;
    for (const auto& t : engine->FGames)
        if (t->FRunning) stamped = t->EnsureRunStamp() || stamped;
    // Ended tournaments the state file carried because their own file could not be written:
    // ended again, and kept now if their file can be written.
    const std::vector<std::uint64_t> carried = EndedTournaments::EndCarried(*engine);
    for (const auto& t : engine->FGames)
        if (std::find(carried.begin(), carried.end(), t->FRunStamp) != carried.end()) KeepEnded(*t, true);
    if ((stamped || !carried.empty()) && !damaged) SaveState();
    if (damaged) {
        // Whatever could be read runs on; the file itself is kept for support before the
        // next save writes over it, and the readable tournaments are written at once.
        std::string kept;
        if (moveDamagedAside(file, kept)) {
            notices.push_back(lan.formatted(121, {kept}));
            SaveState();
        } else {
            notices.push_back(lan.formatted(121, {file}));
            stateProtected_ = true;
        }
    }
    for (const std::string& kept : keptEnded) notices.push_back(lan.formatted(121, {kept}));
    std::vector<std::string> keptEndings;
    pendingEndings.Load(keptEndings);
    for (const std::string& kept : keptEndings) notices.push_back(lan.formatted(121, {kept}));
}

void Tdata::LoadIconSets() {
    // A missing container means no icons and no message; a damaged one is reported once.
    std::error_code ec;
    if (!fs::exists(folders.resourceContainer(), ec)) return;
    ResourceContainer container;
    try {
        if (!container.open(folders.resourceContainer())) return;
    } catch (const DecompressionError& e) {
        iconError = e.what();
        return;
    }
    for (std::size_t i = 0; i < iconSets.size(); ++i) {
        std::span<const std::uint8_t> bytes;
        if (container.find(kIconSetNames[i], bytes)) iconSets[i].assign(bytes.begin(), bytes.end());
    }
}

Tdata::~Tdata() { databases.close(); }

namespace {

// Numbers of the database texts in the language files.
enum DatabaseText : int {
    kTextStatisticsWaitPlain = 119,  // without knowing what is wrong
    kTextStatisticsWait = 215,       // file, what is wrong
    kTextEndingInMemoryOnly = 251,   // tournament, why its file could not be written
    kTextLocked = 216,
    kTextNoSpace = 217,
    kTextReadOnly = 218,
    kTextDamaged = 219,
    kTextMissing = 220,        // file
    kTextEmpty = 221,          // file
    kTextEmptyDart = 222,      // what an empty dart database means, and what No does
    kTextEmptyContacts = 223,  // the same for the contact database
    kTextDatabase = 224,       // the question's caption
    kTextLastGameUnsaved = 250,  // file, what is wrong: the players' last game was not stamped
};

// The texts of an ended tournament kept beside the state file.
enum EndedText : int {
    kTextEndedNotKept = 169,  // tournament, reason: its file waits to be written
    kTextEndedKept = 246,     // tournament: its file is written after all
};

// The reason without the file's name and the context in front of it: "disk I/O error" rather
// than "dart database /…/dart.ABS: step "…": disk I/O error".
std::string bareReason(const std::string& error) {
    const auto at = error.rfind(": ");
    return at == std::string::npos ? error : error.substr(at + 2);
}

}  // namespace

std::string Tdata::DatabaseProblem() const {
    switch (databases.lastFailure()) {
        case DbFailure::Locked: return lan.text(kTextLocked);
        case DbFailure::NoSpace: return lan.text(kTextNoSpace);
        case DbFailure::ReadOnly: return lan.text(kTextReadOnly);
        case DbFailure::Damaged: return lan.text(kTextDamaged);
        default: return bareReason(databases.lastError());
    }
}

std::string Tdata::StatisticsWaitText() const {
    // An ending queued behind one loaded from disk before any retry has no failure of its own.
    const std::string problem = DatabaseProblem();
    if (problem.empty()) return lan.text(kTextStatisticsWaitPlain);
    return lan.formatted(kTextStatisticsWait, {folders.databaseFolder() + "dart.ABS", problem});
}

bool Tdata::FolderHasHistory() const {
    std::error_code ec;
    if (fs::exists(folders.stateFile(), ec)) return true;
    for (fs::directory_iterator it(folders.var, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("journal") && name.ends_with(".csv")) return true;
        if (name.starts_with("rizazive.") &&
            (name.ends_with(".ended") || name.ends_with(".ended.later") || name.ends_with(".ending")))
            return true;
    }
    return false;
}

bool Tdata::ConfirmEmptyDatabases(const Options& options) {
    // A folder that never held a database gets both files without a word. Where the evening
    // has been played before, a missing or empty file means the venue's statistics or
    // contacts are gone: the operator decides whether to start afresh or to put the file back.
    if (!FolderHasHistory()) return true;
    const struct {
        std::string path;
        int meaning;
    } files[] = {{folders.databaseFolder() + "dart.ABS", kTextEmptyDart},
                 {folders.databaseFolder() + "contacts.abs", kTextEmptyContacts}};
    for (const auto& file : files) {
        std::error_code ec;
        const bool exists = fs::exists(file.path, ec);
        const auto size = exists ? fs::file_size(file.path, ec) : 0;
        if (exists && (ec || size > 0)) continue;  // a file that cannot be sized is opening's to report
        const std::string message = lan.formatted(exists ? kTextEmpty : kTextMissing, {file.path});
        if (options.askEmptyDatabase && options.askEmptyDatabase(lan.text(kTextDatabase), message, lan.text(file.meaning)))
            continue;
        startupError_ = message;
        startupDeclined_ = static_cast<bool>(options.askEmptyDatabase);
        return false;
    }
    return true;
}

bool Tdata::OpenDatabases(std::vector<MachineRecord>& machines, const Options& options) {
    std::error_code ec;
    fs::create_directories(folders.databaseFolder(), ec);
    if (!ConfirmEmptyDatabases(options)) return false;
    // A file another program keeps locked, or a damaged one, is named in its own message:
    // the operator can do something about it. Nothing has been written to it.
    const auto openProblem = [this](const std::string& file, const char* fallback) {
        switch (databases.lastProblem()) {
            case OpenProblem::Locked: startupError_ = lan.formatted(125, {file}); break;
            case OpenProblem::Newer: startupError_ = lan.formatted(232, {file}); break;
            case OpenProblem::Damaged: {
                // The reason without the file's name, which the message names already.
                std::string reason = databases.lastError();
                if (const auto at = reason.find(file + ": "); at != std::string::npos) reason.erase(0, at + file.size() + 2);
                startupError_ = lan.formatted(126, {file, reason});
                break;
            }
            default: {
                // A full disk or a file that cannot be written is said as such.
                const DbFailure kind = databases.lastFailure();
                startupError_ = kind == DbFailure::NoSpace || kind == DbFailure::ReadOnly
                                    ? lan.formatted(126, {file, DatabaseProblem()})
                                    : std::string(fallback);
                break;
            }
        }
        return false;
    };
    const std::string dartFile = folders.databaseFolder() + "dart.ABS";
    const std::string userFile = folders.databaseFolder() + "contacts.abs";
    if (!databases.openDartDatabase(dartFile, clock->now(), MachineName(lan, 1))) return openProblem(dartFile, "Failed to load Dart database");
    if (!databases.openUserDatabase(userFile)) return openProblem(userFile, "Failed to load User database");
    statistics = std::make_unique<StatisticsStore>(databases);
    contacts = std::make_unique<ContactStore>(databases);
    std::vector<DeviceRecord> devices;
    if (!DeviceStore(databases).readMachines(devices)) {
        startupError_ = "Failed to load Dart database";
        return false;
    }
    for (const DeviceRecord& d : devices) machines.push_back({d.strName, d.dwBgColor, d.dwTextColor});
    loadRanking = [this](const char* sex) { ranking.Build(*statistics, *contacts, sex); };
    drawBestView = [this](RenderSurface& target, float fade) {
        if (!view.ladderMode) {
            ranking.Draw(target, fade, view.panY);
            return;
        }
        // The chosen ladder; without players it shows its heading and its empty places. The
        // heading is the help text's lead ("Bestenliste der Herren: …").
        TBestOf& best = engine->FBest;
        if (!best.ViewedList().empty()) {
            best.DrawBest();
            return;
        }
        bool women = false;
        for (const SideButton& b : view.sideButtons)
            if (b.selected && b.kind == 256) women = true;
        const std::string& help = lan.text(women ? 99 : 98);
        DrawEmptyLadder(target, std::string_view(help).substr(0, help.find(':')), fade, view.panY);
    };
    largePictures = [this](int id, Picture& into) {
        RgbaImage image;
        if (!contacts || !LoadLargePicture(*contacts, id, image)) return false;
        into.LoadFromBitmap(image);
        return !into.Empty();
    };
    return true;
}

void Tdata::GameEnded(int gameIndex) {
    TGame* game = engine->Game(gameIndex);
    if (!game) return;
    if (statistics) {
        Booking booking = Booking::Failed;
        // Endings are booked in the order they happened: behind one that waits, this one waits too.
        if (pendingEndings.Empty()) {
            BusyTimeoutScope shortWait(databases.db(), kFrameLoopBusyMs);
            booking = ApplyGameEnd(*statistics, *game, settings.AutoCalcReview, clock->now());
        }
        if (booking == Booking::Failed) {
            // Kept on disk before the state file lets go of the tournament.
            std::string error;
            // Told with what is wrong, taken before anything else touches the database: the
            // booking's own failure, or the one the waiting ending last ran into.
            notices.push_back(StatisticsWaitText());
            // Without its file the ending waits in memory only: a restart before the database
            // is free would lose it, so the operator hears that too.
            if (!pendingEndings.Add(*game, error))
                notices.push_back(lan.formatted(kTextEndingInMemoryOnly, {game->FName, error}));
            lastRetryTick_ = clock->tickCount();
            retrySoon_ = false;
        }
    }
    // Kept beside the state file, which lets go of it, so a restart brings it back.
    KeepEnded(*game);
    if (loadRanking) loadRanking("m");
    view.Home();
}

void Tdata::KeepEnded(const TGame& t, bool carried) {
    std::string file;
    std::string reason;
    const bool waited = std::find(endedWaiting_.begin(), endedWaiting_.end(), t.FRunStamp) != endedWaiting_.end();
    if (EndedTournaments(folders.var).Keep(t, clock->now(), file, reason)) {
        if (waited || carried) {
            std::erase(endedWaiting_, t.FRunStamp);
            notices.push_back(lan.formatted(kTextEndedKept, {t.FName}));
        }
        return;
    }
    if (waited) return;  // told when it began to wait
    endedWaiting_.push_back(t.FRunStamp);
    notices.push_back(lan.formatted(kTextEndedNotKept, {t.FName, reason}));
}

void Tdata::KeepWaitingEnded() {
    for (const std::uint64_t stamp : std::vector<std::uint64_t>(endedWaiting_)) {
        const auto held = std::find_if(engine->FGames.begin(), engine->FGames.end(),
                                       [stamp](const auto& g) { return !g->FRunning && g->FRunStamp == stamp; });
        if (held == engine->FGames.end())
            std::erase(endedWaiting_, stamp);  // its tab was deleted: nothing left to keep
        else
            KeepEnded(**held);
    }
}

void Tdata::RetryPendingEndings() {
    if (pendingEndings.Empty() || !statistics) return;
    const std::uint32_t tick = clock->tickCount();
    if (!retrySoon_ && tick - lastRetryTick_ < static_cast<std::uint32_t>(kRetryIntervalMs)) return;
    retrySoon_ = false;
    lastRetryTick_ = tick;
    PendingEndings::Booked booked;
    {
        BusyTimeoutScope noWait(databases.db(), 0);
        booked = pendingEndings.BookAll(*statistics, settings.AutoCalcReview, clock->now());
    }
    for (const std::string& name : booked.names) ShowMessage(lan.formatted(120, {name}));
    // A corrected ending whose run was booked without a record per contact cannot be taken
    // back: said as the correction itself says it.
    for (const std::string& name : booked.notTakenBack) ShowMessage(lan.formatted(155, {name, "-"}));
    if (!booked.names.empty() && loadRanking) loadRanking(view.sideButtons[2].selected ? "w" : "m");
}

bool Tdata::StampLastGame(PGameItem game) {
    if (!statistics || !game) return true;
    const int a = game->Player1 ? game->Player1->ID : 0;
    const int b = game->Player2 ? game->Player2->ID : 0;
    // Only a convenience for the contact list: on a locked database it is skipped rather
    // than holding up the result, and the operator hears it once, not at every result.
    bool stamped = false;
    {
        BusyTimeoutScope shortWait(databases.db(), kFrameLoopBusyMs);
        stamped = rz::StampLastGame(*statistics, a, b, clock->now());
    }
    if (!stamped && !stampFailed_)
        notices.push_back(lan.formatted(kTextLastGameUnsaved, {folders.databaseFolder() + "dart.ABS", DatabaseProblem()}));
    stampFailed_ = !stamped;
    return stamped;
}

bool Tdata::ResetStatistics() { return statistics && statistics->resetStatistics(); }

void Tdata::ConnectEngineEvents() {
    engine->OnDrawItem = [this](TRizaZive&, float x, float y, float a, PGameItem item) {
        DrawMatchBox(surface, tree_, x, y, a, item);
    };
    engine->OnActiveItemChange = [this](TRizaZive&, PGameItem item) {
        // The view follows the machines: to the tournament of a newly started match, or home.
        if (item && item->Tournament) {
            if (item->Tournament->FIndex != engine->FShowGame) view.SwitchView(item->Tournament->FIndex);
        } else {
            view.Home();
        }
    };
    engine->OnGameEnd = [this](TAutomatItem2&, int gameIndex) { GameEnded(gameIndex); };
    engine->OnTitlePlayerChange = [this](TRizaZive&, PGameItem item, std::uint8_t part) {
        TitlePlayerChanged(titlePictures, largePictures, item, part, pendingBestOf);
    };
}

void Tdata::ShowScreen() {
    if (loadRanking) loadRanking("m");
    view.LayoutTabBar(settings.Buttons);
    // Daily bookkeeping: once per calendar day, the ladders' upkeep before the day is stamped.
    const std::string today = formatIsoDate(clock->now());
    if (settings.Executed != today) {
        RunDailyLadderMaintenance(*this);
        settings.Executed = today;
        saveSettings(settings, folders.settingsFile());
    }
    // The projection is the settings' screen size (800 x 600 at least, see the settings).
    surface.ViewWidth = settings.Screen.Width;
    surface.ViewHeight = settings.Screen.Height;
    view.zoom = 0;
    view.cameraDistance = ViewState::CameraDistanceFor(0);
    // Without its package the screen would be an empty background: the operator is told why.
    std::string packageError;
    if (!LoadPackage(surface, folders.graphicsPackage(), &packageError))
        notices.push_back(lan.formatted(127, {folders.graphicsPackage(), packageError}));
    if (surface.FontCount() >= 4) {
        BitmapFont& f0 = surface.Font(0);
        f0.Size = 0.75f;
        f0.SpaceWidth = 4;
        f0.XSubtract += 1.5f;
        for (int i : {1, 2}) {
            surface.Font(i).XSubtract += 1;
            surface.Font(i).SpaceWidth = 6;
        }
        BitmapFont& f3 = surface.Font(3);
        f3.Size = 1.0f;
        f3.XSubtract += 1;
        f3.SpaceWidth = 6;
    }
    LoadBackgroundPicture();
    engine->FShowGame = kStartView;
    view.SwitchView(kBestOfView);
}

void Tdata::LoadBackgroundPicture() {
    if (settings.ImageFile.empty()) return;
    if (!background.LoadFromFile(settings.ImageFile)) return;
    if (background.Width() == 0 || background.Height() == 0) return;
    background.Scale = 800.0f / static_cast<float>(background.Width());
    if (600.0f > static_cast<float>(background.Height()) * background.Scale)
        background.Scale = 600.0f / static_cast<float>(background.Height());
}

void Tdata::ShowMessage(const std::string& text, int width) { view.ShowMessage(text, width, clock->tickCount()); }

bool Tdata::SaveState(bool report) {
    ++changeCount_;
    // An ended tournament whose tab was deleted leaves the disk too. Without the databases
    // nothing was restored, so nothing is removed.
    if (startupError_.empty()) EndedTournaments(folders.var).ForgetDeleted(*engine);
    KeepWaitingEnded();
    // An ended tournament that waits to be kept stays in the state file, as it stood before
    // its standings, so not even a crash loses it; the next start ends it again and keeps it.
    std::string bytes = SaveStateToBytes(*engine);
    for (const std::uint64_t stamp : endedWaiting_)
        for (const auto& t : engine->FGames)
            if (!t->FRunning && t->FRunStamp == stamp) bytes += EndedTournaments::BlockOf(*t);
    const std::string file = folders.stateFile();
    errno = 0;
    if (!stateProtected_ && writeFileAtomically(file, bytes)) {
        stateUnsaved_ = false;
        return true;
    }
    const std::string reason = stateProtected_ ? std::string("the damaged file could not be kept aside")
                                               : std::string(errno != 0 ? std::strerror(errno) : "write failed");
    const bool first = !stateUnsaved_;
    stateUnsaved_ = true;
    if (report) {
        const std::string text = lan.formatted(123, {file, reason});
        if (first)
            notices.push_back(text);
        else
            ShowMessage(text);
    }
    return false;
}

void Tdata::Shutdown() {
    SaveState(false);
    databases.close();
}

}  // namespace rz
