#include "app/program_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace rz {

ProgramLock::~ProgramLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool ProgramLock::Acquire(const std::string& varFolder) {
    std::error_code ec;
    std::filesystem::create_directories(varFolder, ec);
    const std::string file = varFolder + "rizazive.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder this account cannot write to is still guarded: the lock file as it is, or
    // else the folder itself (a lock needs no write access).
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fd = ::open(varFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = file + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        error_ = file + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace rz
