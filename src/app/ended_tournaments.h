#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/tdatetime.h"
#include "engine/rizazive.h"

namespace rz {

// The tournaments of the evening that have ended, kept on disk beside the state file so a
// restart brings them back with their tab and their standings, still open to a correction.
// Each is a state file of its own, "system/var/rizazive.<ended at>.<stamp>.ended" (the time
// it ended as YYYYMMDDhhmmss, then the run stamp), holding the tournament as it stood just
// before its standings were made: the bracket, the entries in their final order and their
// points without the standings bonus. The state file itself keeps running tournaments only,
// and an ended one only while its file waits to be written (see BlockOf).
class EndedTournaments {
public:
    explicit EndedTournaments(std::string varFolder) : var_(std::move(varFolder)) {}

    // Writes (or rewrites, after a correction) the file of ended tournament `t`; `endedAt`
    // names a new file, a rewrite keeps the name its run has. The file's path goes to `file`;
    // false with `reason` when it could not be written or `t` has not ended.
    bool Keep(const TGame& t, TDateTime endedAt, std::string& file, std::string& reason) const;

    // Brings the kept tournaments back into `engine` after the state file's running ones, as
    // ended tournaments with their standings, booking nothing. Files of tournaments that ended
    // before `today`'s date are removed. The engine holds at most kMaxTournaments tournaments:
    // when more were kept than there are free tabs, the newest are brought back and the rest
    // stay on disk (as "….ended.later", which a later start tries again and the removal of
    // ended tabs leaves alone). A file that cannot be read is moved aside and its new path
    // added to `keptAs`. Runs the engine holds already are skipped.
    void Restore(TRizaZive& engine, TDateTime today, std::vector<std::string>& keptAs) const;

    // Removes the files of ended tournaments the engine no longer holds (their tab was deleted).
    void ForgetDeleted(const TRizaZive& engine) const;

    // The bytes kept for ended tournament `t` (the state-file format, one tournament).
    static std::string BytesOf(const TGame& t);
    // The same tournament as a block the state file appends to its running ones: an ended
    // tournament whose file could not be written yet is carried in the state file that way,
    // as it stood before its last result made the standings, all its places decided.
    static std::string BlockOf(const TGame& t);
    // Ends again, in place, the tournaments the state file carried while they waited to be
    // kept (running ones with all their places decided), booking nothing; their run stamps.
    static std::vector<std::uint64_t> EndCarried(TRizaZive& engine);

    // The tournaments the engine holds at once: the state file restores no more, and a new
    // tournament is refused while three tabs are open.
    static constexpr int kMaxTournaments = 3;

private:
    struct File {
        std::string path;
        std::string date;  // YYYYMMDD
        std::uint64_t stamp = 0;
        bool later = false;
    };
    std::vector<File> List() const;

    std::string var_;
};

}  // namespace rz
