#include "platform/AtomicFile.h"

#include <cerrno>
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
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_; ///< the descriptor, or -1 once closed
};

/// Returns an empty string on success, else what failed.
std::string writeAtomically(const fs::path& file, std::string_view text) {
    std::error_code ec;
    const fs::path parent = file.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            return "cannot create the folder " + quoted(parent) + ": " + ec.message();
        }
    }
    fs::path temporary = file;
    temporary += ".tmp";
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd) {
        return "cannot create " + quoted(temporary) + ": " + errnoText(errno);
    }
    auto failWith = [&](std::string what, int error) {
        fs::remove(temporary, ec);
        return what + " " + quoted(temporary) + ": " + errnoText(error);
    };
    std::size_t written = 0;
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

Status writeFileAtomically(const std::filesystem::path& file, std::string_view text) {
    std::string problem = writeAtomically(file, text);
    if (!problem.empty()) {
        return Error{std::move(problem)};
    }
    return {};
}

} // namespace orbit
