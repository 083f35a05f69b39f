// Feeds arbitrary bytes as a tournament definition file. The tournament it defines is
// loaded (twice: the second replaces the first by name), built, distributed and played on
// through the operator's machine touches with the state file written after every result;
// the state it leaves must be restored and saved again unchanged, and the definition must
// read back the same once it has been written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/clock.h"
#include "base/random.h"
#include "engine/definition_file.h"
#include "engine/rizazive.h"
#include "engine/simulation.h"
#include "engine/state_file.h"

namespace {

void check(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_definition.cpp:%d: check failed\n", line);
    std::abort();
}
#define CHECK(condition) check(condition, __LINE__)

// Definitions are read from files only: the input and the written copy, one pair per
// fuzzing process, in memory where the system offers it; removed after each input.
struct Files {
    Files() {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        const std::string stem = (base / ("rizazive-fuzz-definition-" + std::to_string(::getpid()))).string();
        input = stem + ".dart";
        written = stem + "-written.dart";
    }
    void remove() const {
        std::remove(input.c_str());
        std::remove(written.c_str());
    }
    std::string input, written;
};

const Files& files() {
    static const Files f;
    return f;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    CHECK(f != nullptr);
    CHECK(size == 0 || std::fwrite(data, 1, size, f) == size);
    CHECK(std::fclose(f) == 0);
}

bool sameDefinition(const rz::TournamentDefinition& a, const rz::TournamentDefinition& b) {
    return a.name == b.name && a.sex == b.sex && a.mode == b.mode && a.spacing == b.spacing &&
           a.gameSort == b.gameSort && a.byes == b.byes && a.machines == b.machines && a.players == b.players &&
           a.entryFee == b.entryFee && a.prizePool == b.prizePool && a.currency == b.currency &&
           a.prizeShares == b.prizeShares;
}

void addMachines(rz::TRizaZive& engine, const rz::TournamentDefinition& def) {
    // The machines the file names (a few of them), and one it may not name.
    for (const std::string& name : def.machines) {
        if (engine.Automaten().Count() >= 6) break;
        if (engine.Automaten().IndexOfName(name) < 0) engine.AddAutomat(name);
    }
    if (engine.Automaten().IndexOfName("Ger\xE4t 1") < 0) engine.AddAutomat("Ger\xE4t 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = files().input;
    writeFile(path, data, size);
    rz::TournamentDefinition def;
    CHECK(rz::ReadTournamentDefinition(path, def));

    // Writing follows the profile format, which cannot hold every byte a hand-made file
    // has (a NUL, blanks at the end of a value); after one write and read the definition
    // is settled and a second round changes nothing.
    rz::TournamentDefinition settled, again;
    CHECK(rz::WriteTournamentDefinition(def, files().written));
    CHECK(rz::ReadTournamentDefinition(files().written, settled));
    CHECK(settled.players.size() == def.players.size() && settled.machines.size() == def.machines.size());
    CHECK(rz::WriteTournamentDefinition(settled, files().written));
    CHECK(rz::ReadTournamentDefinition(files().written, again));
    CHECK(sameDefinition(settled, again));

    rz::ManualClock clock;
    rz::SeededRandom random(1);
    rz::TRizaZive engine(&clock, &random);
    addMachines(engine, def);
    rz::LoadTournament(engine, path);
    rz::LoadTournament(engine, path);
    files().remove();
    CHECK(engine.GameCount() == 1);
    engine.StartGames();
    engine.DistributeGames();

    // Play on as the operator would, the state file written after every result.
    rz::OperatorHooks hooks;
    hooks.saveState = [&] { rz::SaveStateToBytes(engine); };
    rz::OperatorSimulation sim(engine, random, hooks);
    sim.PlayToEnd(48);

    // Restoring puts the matches that were on a machine back to waiting; after that one
    // step a save and a restore change nothing.
    auto restore = [&](rz::TRizaZive& into, const std::string& bytes) {
        for (int m = 0; m < engine.Automaten().Count(); ++m) into.AddAutomat(engine.Automaten()[m].FName);
        CHECK(rz::LoadStateFromBytes(into, bytes));
        CHECK(into.GameCount() == (engine.FGames.front()->FRunning ? 1 : 0));
    };
    rz::TRizaZive restored(&clock, &random);
    restore(restored, rz::SaveStateToBytes(engine));
    const std::string state = rz::SaveStateToBytes(restored);
    rz::TRizaZive twice(&clock, &random);
    restore(twice, state);
    CHECK(rz::SaveStateToBytes(twice) == state);
    // The restored tournament plays on as well.
    rz::OperatorSimulation more(restored, random);
    more.PlayToEnd(16);
    rz::SaveStateToBytes(restored);
    return 0;
}
