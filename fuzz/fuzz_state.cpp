// Feeds arbitrary bytes to the state-file reader of an engine with two machines. Besides
// not crashing, what was restored must be saved and restored again unchanged, every match
// must sit in exactly one round of its tournament, and the restored tournaments must
// survive being played on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/random.h"
#include "engine/rizazive.h"
#include "engine/state_file.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkRounds(const rz::TRizaZive& engine) {
    for (const auto& t : engine.FGames) {
        std::set<const rz::TGameItem*> seen;
        for (const auto& round : t->FRounds)
            for (const auto& g : round->Games) {
                check(seen.insert(g.get()).second);
                check(g->Tournament == t.get());
                check(g->Round == round->Number);
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rz::ManualClock clock;
    rz::SeededRandom random(1);
    rz::TRizaZive engine(&clock, &random);
    engine.AddAutomat("Ger\xE4t 1");
    engine.AddAutomat("Ger\xE4t 2");
    rz::LoadStateFromBytes(engine, std::string_view(reinterpret_cast<const char*>(data), size));
    checkRounds(engine);

    const std::string saved = rz::SaveStateToBytes(engine);
    rz::TRizaZive again(&clock, &random);
    again.AddAutomat("Ger\xE4t 1");
    again.AddAutomat("Ger\xE4t 2");
    check(rz::LoadStateFromBytes(again, saved));
    check(rz::SaveStateToBytes(again) == saved);

    // Let the machines take and decide a few matches of what was restored.
    for (int step = 0; step < 64; ++step)
        for (int m = 0; m < engine.Automaten().Count(); ++m) {
            rz::TAutomatItem2& machine = engine.Automaten()[m];
            if (machine.FActiveGame) machine.SetWinner(1 + step % 2);
            machine.AdvanceGame();
        }
    rz::SaveStateToBytes(engine);
    return 0;
}
