/*
 * Replaces a file in one step, so a reader finds either the old text or the whole new one: the
 * text goes to a temporary beside the target, is synced and closed, and is then renamed over it.
 * Symbolic links are followed first, so the link stays and the file it leads to is replaced. A
 * process killed midway leaves its temporary behind; the process number in the name lets
 * removeAbandonedTemporaries tell such leftovers from the work of running processes.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace orbit {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

/// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    /// Closes now, reporting the result (a write error can first show up here); returns 0 or an errno.
    int close() {
        const int result = ::close(fd_);
        // Cleared even when closing failed, so the destructor does not close the same number again
        // after it may have been given to another file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_; ///< the descriptor, or -1 once closed
};

constexpr std::string_view kTemporaryMark = ".tmp.";

/// Returns an empty string on success, else what failed.
std::string writeAtomically(const fs::path& requested, std::string_view text) {
    std::error_code ec;
    const fs::path file = writeTarget(requested);
    const fs::path parent = file.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            return "cannot create the folder " + quoted(parent) + ": " + ec.message();
        }
    }
    fs::path temporary = file;
    // Process 1234 writing "save.json" uses "save.json.tmp.1234". It lies in the target's folder
    // because a rename cannot cross file systems.
    temporary += std::string(kTemporaryMark) + std::to_string(::getpid());
    // Truncating clears a leftover from an earlier process that had the same number.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd) {
        return "cannot create " + quoted(temporary) + ": " + errnoText(errno);
    }
    // The error number comes in by value, so removing the temporary cannot change it before the
    // message is built.
    auto failWith = [&](std::string what, int error) {
        fs::remove(temporary, ec);
        return what + " " + quoted(temporary) + ": " + errnoText(error);
    };
    std::size_t written = 0;
    // One write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts
    // at 4096 with 5904 left. Empty text skips the loop and yields an empty file.
    while (written < text.size()) {
        const ssize_t result = ::write(fd.get(), text.data() + written, text.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failWith("cannot write", errno);
        }
        written += static_cast<std::size_t>(result);
    }
    // Must precede the rename, or a power cut could leave the final name on incomplete data.
    if (::fsync(fd.get()) != 0) {
        return failWith("cannot sync", errno);
    }
    if (const int error = fd.close(); error != 0) {
        return failWith("cannot close", error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return failWith("cannot rename over " + quoted(file) + " from", errno);
    }
    // Syncing the folder makes the rename itself survive a power cut; if that is not possible the file
    // is still complete, so this is best effort.
    FileDescriptor folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) {
        ::fsync(folder.get());
    }
    return {};
}

} // namespace

// A path that is not a link, or does not exist, comes back unchanged.
fs::path writeTarget(const fs::path& file) {
    fs::path target = file;
    std::error_code ec;
    // A bounded walk: a loop of links ends here and the write then fails on it with a clear error.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hop) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) {
            break;
        }
        // A relative link counts from the folder that holds it: "/a/cfg" linking to "b/cfg" leads
        // to "/a/b/cfg".
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

void removeAbandonedTemporaries(const fs::path& file) {
    const fs::path target = writeTarget(file);
    const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    // A folder that cannot be opened sets `ec`, and the loop body never runs.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        pid_t writer = 0;
        const auto [rest, code] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
        // The whole suffix must be a positive number. Zero and negative values must not reach
        // kill, where they stand for groups of processes.
        if (code != std::errc{} || rest != digits.data() + digits.size() || writer <= 0) {
            continue;
        }
        // Signal 0 only tests whether the process exists. Just ESRCH proves it gone; a permission
        // error means it is running under another user, so its file stays.
        if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
            // A separate code, so that one failed removal does not end the loop through `ec`.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

Status writeFileAtomically(const std::filesystem::path& file, std::string_view text) {
    std::string problem = writeAtomically(file, text);
    if (!problem.empty()) {
        return Error{std::move(problem)};
    }
    return {};
}

} // namespace orbit
