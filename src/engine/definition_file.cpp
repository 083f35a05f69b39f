/*
 * Turns a tournament definition file into a TournamentDefinition and writes one back, using the
 * sections Settings, Automaten, Player, Player_Data<n> and Price. fromIni is the shared reader:
 * ReadTournamentDefinition returns its result as it is, while LoadTournament uses it to add a
 * tournament to the engine. LoadTournament also reads the Price money a second time through money,
 * so the tournament gets Currency values instead of the typed strings the definition keeps. Both
 * readers load the file with the definition-file size limit and give up quietly when it cannot be
 * loaded.
 */
#include "engine/definition_file.h"

#include "base/currency.h"
#include "base/ini_file.h"
#include "engine/rizazive.h"

namespace rz {

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kAutomaten = "Automaten";
constexpr const char* kPlayer = "Player";
constexpr const char* kPlayerData = "Player_Data";
constexpr const char* kPrice = "Price";

// Money as Currency; a value that does not convert gives 0, the reader default.
std::int64_t money(const IniFile& ini, const char* key) {
    Currency c;
    const std::string* text = ini.value(kPrice, key);
    if (!text || !parseCurrency(*text, c)) return 0;
    return c.value;
}

TournamentDefinition fromIni(const IniFile& ini) {
    TournamentDefinition def;
    def.name = ini.readString(kSettings, "Name");
    def.sex = ini.readInteger(kSettings, "Sex", 0);
    def.mode = ini.readInteger(kSettings, "Mode", 0);
    def.spacing = ini.readInteger(kSettings, "Spacing", 1);
    def.gameSort = ini.readInteger(kSettings, "GameSort", 0);
    def.byes = ini.readInteger(kSettings, "Freilose", 0);
    def.machines = ini.readNumberedValues(kAutomaten);
    // Player keys are read as 0, 1, 2, … and the first missing number ends the list, so a gap
    // drops every later player. Each name comes from its own section, such as Player_Data3 for key
    // 3.
    for (int n = 0; ini.hasKey(kPlayer, std::to_string(n)); ++n)
        def.players.emplace_back(ini.readInteger(kPlayer, std::to_string(n), -1),
                                 ini.readString(kPlayerData + std::to_string(n), "Name"));
    def.entryFee = ini.readString(kPrice, "Start", "0");
    def.prizePool = ini.readString(kPrice, "Complete", "0");
    def.currency = ini.readString(kPrice, "Currency");
    // These shares apply only to prize keys 1..5 that are missing from the file.
    static constexpr std::array<int, 5> kDefaults{50, 30, 20, 0, 0};
    for (int i = 0; i < 5; ++i)
        def.prizeShares[static_cast<std::size_t>(i)] =
            ini.readInteger(kPrice, std::to_string(i + 1), kDefaults[static_cast<std::size_t>(i)]);
    return def;
}

}  // namespace

bool WriteTournamentDefinition(const TournamentDefinition& def, const std::string& fileName) {
    IniFile ini;
    ini.writeString(kSettings, "Name", def.name);
    ini.writeInteger(kSettings, "Sex", def.sex);
    ini.writeInteger(kSettings, "Mode", def.mode);
    ini.writeInteger(kSettings, "Spacing", def.spacing);
    ini.writeInteger(kSettings, "GameSort", def.gameSort);
    ini.writeInteger(kSettings, "Freilose", def.byes);
    // Machines are written under the keys 0, 1, 2, … in list order, which is the numbered order
    // the reader expects.
    for (std::size_t i = 0; i < def.machines.size(); ++i) ini.writeString(kAutomaten, std::to_string(i), def.machines[i]);
    for (std::size_t i = 0; i < def.players.size(); ++i) {
        ini.writeInteger(kPlayer, std::to_string(i), def.players[i].first);
        ini.writeString(kPlayerData + std::to_string(i), "Name", def.players[i].second);
    }
    ini.writeString(kPrice, "Start", def.entryFee);
    ini.writeString(kPrice, "Complete", def.prizePool);
    ini.writeString(kPrice, "Currency", def.currency);
    for (int i = 0; i < 5; ++i) ini.writeInteger(kPrice, std::to_string(i + 1), def.prizeShares[static_cast<std::size_t>(i)]);
    return ini.save(fileName);
}

bool ReadTournamentDefinition(const std::string& fileName, TournamentDefinition& def) {
    auto ini = IniFile::loadProfile(fileName, file_limit::kDefinitionFile);
    if (!ini) return false;
    def = fromIni(*ini);
    return true;
}

void LoadTournament(TRizaZive& engine, const std::string& fileName) {
    auto ini = IniFile::loadProfile(fileName, file_limit::kDefinitionFile);
    if (!ini) return;
    const TournamentDefinition def = fromIni(*ini);

    // A hand-made file may reuse the name of an existing tournament: that one is replaced.
    for (int i = 0; i < engine.GameCount(); ++i)
        if (engine.FGames[static_cast<std::size_t>(i)]->FName == def.name) {
            engine.RemoveGame(i);
            break;
        }

    TGame& t = engine.AppendGame();
    t.FDoubleKO = def.mode == 1;
    // Spacing only matters for double knockout, so a single-knockout definition with spacing 1
    // still gets false.
    t.FSpacing = def.spacing == 1 && t.FDoubleKO;
    t.FGameSort = def.gameSort;
    t.FName = def.name;
    t.FSex = def.sex;
    // Machine names the engine does not know are dropped, so the tournament can end up with fewer
    // machines than the file lists, or none.
    for (const std::string& machine : def.machines) {
        const int index = engine.Automaten().IndexOfName(machine);
        if (index >= 0) t.FMachines.push_back(index);
    }
    for (const auto& [id, name] : def.players) t.AddPlayer(id, name);
    // A negative or absurd count of byes adds none; the dialog offers at most a few dozen.
    for (int i = 0; i < def.byes && i < 4096; ++i) t.AddPlayer(0, engine.FtxtFreilos);
    // Money comes from the raw Price keys and not from def.entryFee or def.prizePool.
    t.FEntryFee = money(*ini, "Start");
    t.FPrizePool = money(*ini, "Complete");
    t.FPrizeShare = def.prizeShares;
}

}  // namespace rz
