#include "platform/SaveLock.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace orbit {
namespace {

// Byte ranges of the lock file: presence marks are shared locks on the first byte, the save lock is an
// exclusive lock on the second, so holding a mark never stands in the way of a save.
constexpr off_t kPresenceByte = 0;
constexpr off_t kSaveByte = 1;

/// Locks of the open file (not of the process): they conflict between two opens in one process as well.
int lockRange(int fd, int command, short type, off_t start) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    return ::fcntl(fd, command, &lock);
}

} // namespace

SaveLock::Guard::Guard(Guard&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveLock::Guard& SaveLock::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            lockRange(fd_, F_OFD_SETLK, F_UNLCK, kSaveByte);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveLock::Guard::~Guard() {
    if (fd_ >= 0) {
        lockRange(fd_, F_OFD_SETLK, F_UNLCK, kSaveByte);
    }
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        leave();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    leave();
}

bool SaveLock::join(const std::filesystem::path& file) {
    leave();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    if (lockRange(fd, F_OFD_SETLK, F_RDLCK, kPresenceByte) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SaveLock::leave() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool SaveLock::othersPresent() const {
    if (fd_ < 0) {
        return false;
    }
    // Our own shared mark does not conflict with a test from the same open file, so any conflict found is
    // someone else's mark.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kPresenceByte;
    probe.l_len = 1;
    if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) {
        return false;
    }
    return probe.l_type != F_UNLCK;
}

SaveLock::Guard SaveLock::lockForSave(std::chrono::milliseconds patience) const {
    if (fd_ < 0) {
        return {};
    }
    // A bounded wait rather than a blocking one: a copy stopped in a debugger mid-save must not freeze
    // this one's game thread for good.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Short pauses: a copy saving in a loop would otherwise take the lock again before a long sleep ends.
    constexpr auto kPause = std::chrono::microseconds(50);
    while (lockRange(fd_, F_OFD_SETLK, F_WRLCK, kSaveByte) != 0) {
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(kPause);
    }
    return Guard(fd_);
}

} // namespace orbit
