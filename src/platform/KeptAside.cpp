/*
 * Both public functions first reserve a name: claimName leaves an empty file there and hands over
 * its open descriptor, which the caller must close. moveAside then renames the original over that
 * placeholder, while copyAside fills it through the descriptor and leaves the original alone. If a
 * later step fails, each unlinks its placeholder.
 */
#include "platform/KeptAside.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace orbit {
namespace {

namespace fs = std::filesystem;

/// Past this many kept-aside files something keeps damaging the save; giving up beats filling the disk.
constexpr int kMaxAsideNames = 1000;

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// For "save", n = 0 gives "save.damaged" and n = 2 gives "save.damaged.2".
fs::path asideName(const fs::path& file, int n) {
    fs::path name = file;
    name += ".damaged";
    if (n > 0) {
        name += "." + std::to_string(n);
    }
    return name;
}

/// Creates the first free kept-aside name of `file` exclusively; its open descriptor and name.
Result<std::pair<int, fs::path>> claimName(const fs::path& file) {
    for (int n = 0; n < kMaxAsideNames; ++n) {
        fs::path name = asideName(file, n);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return std::pair{fd, std::move(name)};
        }
        // Only a taken name is worth another try; a missing folder, say, would fail for every n.
        if (errno != EEXIST) {
            return Error{"cannot create \"" + name.string() + "\": " + errnoText(errno)};
        }
    }
    return Error{"no free name to keep it aside (" + std::to_string(kMaxAsideNames) + " are taken)"};
}

// A write may take fewer bytes than asked, so the loop resumes after them: 4 of 10 written leaves
// 6. On false, errno still holds the cause.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Result<fs::path> moveAside(const fs::path& file) {
    Result<std::pair<int, fs::path>> claimed = claimName(file);
    if (!claimed) {
        return Error{claimed.error()};
    }
    auto [fd, name] = std::move(claimed.value());
    ::close(fd);
    // The rename replaces only the empty name just claimed, never a file kept aside earlier.
    if (::rename(file.c_str(), name.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int error = errno;
        ::unlink(name.c_str());
        return Error{"cannot rename it to \"" + name.string() + "\": " + errnoText(error)};
    }
    return name;
}

Result<fs::path> copyAside(const fs::path& file, std::string_view bytes) {
    Result<std::pair<int, fs::path>> claimed = claimName(file);
    if (!claimed) {
        return Error{claimed.error()};
    }
    auto [fd, name] = std::move(claimed.value());
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Keeps the cause of a failed write or sync, which close may overwrite.
    const int error = errno;
    // Testing close first closes the descriptor even when writing failed.
    if (::close(fd) != 0 || !ok) {
        ::unlink(name.c_str());
        return Error{"cannot write \"" + name.string() + "\": " + errnoText(ok ? errno : error)};
    }
    return name;
}

} // namespace orbit
