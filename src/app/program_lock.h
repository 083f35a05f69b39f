#pragma once

#include <string>

namespace rz {

// One program per program folder: an exclusive lock on "system/var/rizazive.lock", held for
// the life of the process and released by the system when it ends, however it ends. A second
// program on the same folder would overwrite the first one's state file and settings.
class ProgramLock {
public:
    ProgramLock() = default;
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Takes the lock in `varFolder` (created when missing). False when another process holds
    // it, or when the lock file cannot be opened (the reason is in error()).
    bool Acquire(const std::string& varFolder);
    bool Held() const { return fd_ >= 0; }
    // True when the lock failed because another process holds it.
    bool HeldElsewhere() const { return heldElsewhere_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string error_;
};

}  // namespace rz
