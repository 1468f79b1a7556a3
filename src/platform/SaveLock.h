#pragma once
/// The locks that let several running copies of the game share one save: each copy holds a shared mark on
/// the save's lock file for as long as it uses the save, so any copy can ask whether another is running,
/// and a save (read, merge, write) or a decision that the file is damaged happens under an exclusive lock
/// taken for that moment only. Both are locks of the open lock file, not of the process, so two users of
/// one save inside one process see each other too; all of them end with the process, however it ends, so
/// a crash never leaves a stale lock behind. Where the file system has no such locks, every call reports
/// the lock as unavailable and the caller goes on without it.

#include <chrono>
#include <filesystem>

namespace orbit {

class SaveLock {
public:
    /// Held while it lives: the exclusive lock for one save.
    class Guard {
    public:
        Guard() = default;
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard();
        /// True when the exclusive lock is held.
        explicit operator bool() const { return fd_ >= 0; }

    private:
        friend class SaveLock;
        explicit Guard(int fd) : fd_(fd) {}
        int fd_ = -1; ///< the lock file whose save range this guard holds, or -1
    };

    SaveLock() = default;
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    /// Opens `file` (created when missing) and marks this user as present. False when the file cannot be
    /// opened or marked (a read-only folder, a file system without locks).
    bool join(const std::filesystem::path& file);
    /// Drops the mark and closes the file.
    void leave();
    /// True after a successful join().
    bool joined() const { return fd_ >= 0; }

    /// True when another user (another copy of the game, another store) holds a mark on the same file.
    bool othersPresent() const;

    /// Waits up to `patience` for the exclusive save lock; an empty guard when it is not joined or the
    /// wait ran out (a copy stopped in the middle of a save).
    Guard lockForSave(std::chrono::milliseconds patience) const;

private:
    int fd_ = -1; ///< the open lock file, or -1
};

} // namespace orbit
