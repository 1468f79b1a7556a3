#pragma once
/// An advisory lock on a file, held while the object lives, for telling whether another running copy of
/// the game uses the same save. The lock ends with the process, however it ends, so a crash never leaves
/// a stale lock behind.

#include <filesystem>

namespace orbit {

class FileLock {
public:
    enum class Outcome {
        Acquired,    ///< this process holds the lock
        HeldByOther, ///< another process holds it
        Unavailable, ///< the lock file cannot be opened (a read-only folder, ...)
    };

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    /// Tries to lock `file` (created when missing) without waiting.
    Outcome tryAcquire(const std::filesystem::path& file);
    /// Gives the lock up.
    void release();

private:
    int fd_ = -1; ///< the open lock file, or -1
};

} // namespace orbit
