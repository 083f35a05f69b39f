#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/rizazive.h"

namespace rz {

class StatisticsStore;

// Tournament endings whose statistics could not be booked yet (the database was locked by
// another program, or could not be written). Each waits on disk as a state file of its own,
// "system/var/rizazive.<stamp>.ending", so it survives a restart, and is booked when the
// database can be written again. Booking is keyed by the tournament's run stamp, so an ending
// booked before a crash removed its file is not booked twice.
class PendingEndings {
public:
    explicit PendingEndings(std::string varFolder);

    // Reads the endings left by an earlier run. A file that cannot be read is moved aside
    // ("….ending.bad") and its new path added to `keptAs`.
    void Load(std::vector<std::string>& keptAs);
    // Keeps a copy of an ended tournament on disk; false (with `error`) when it could not be
    // written: it is then kept in memory only. An ending of the same run that still waits
    // (the run ended again after a stop before the state file took its end) is replaced by
    // it, in its place and in its file, and never booked as it was.
    bool Add(const TGame& game, std::string& error);
    // Keeps the corrected ending of a run whose booking could not be corrected yet, as
    // "system/var/rizazive.<stamp>.corrected.ending". It takes the place of an ending of the
    // same run that still waits (which is then never booked as it was), and is booked by
    // taking back whatever the run booked and booking the corrected ranking (once, however
    // often it is retried). False (with `error`) when it could not be written: it is then kept
    // in memory only. A run without a stamp cannot be taken back and is refused.
    bool AddCorrected(const TGame& game, std::string& error);
    // Whether an ending of run `stamp` (not 0) waits.
    bool Waits(std::uint64_t stamp) const;
    bool Empty() const { return endings_.empty(); }
    std::size_t Count() const { return endings_.size(); }

    struct Booked {
        std::vector<std::string> names;  // tournaments whose statistics are now saved
        // Corrected endings that could not be taken back (the run was booked by an older
        // program that kept no record per contact); they no longer wait.
        std::vector<std::string> notTakenBack;
        bool stillPending = false;
    };
    // Books every waiting ending in turn; stops at the first that fails (the database is
    // still busy). Booked endings leave the disk.
    Booked BookAll(StatisticsStore& statistics, bool autoCalcReview, TDateTime now);

private:
    struct Ending {
        std::unique_ptr<TRizaZive> holder;  // owns the copied tournament
        std::string file;                   // empty when it could not be written
        bool corrected = false;             // booked in place of what its run booked
    };
    std::string FileFor(const TGame& game) const;
    // Copies `game` into `e` and writes it to `file`; false with the reason when the copy or
    // the write failed (a copy that was not written is kept in memory all the same).
    static bool Copy(const TGame& game, const std::string& file, Ending& e, bool& copied, std::string& error);

    std::string var_;
    std::vector<Ending> endings_;
};

}  // namespace rz
