#include "services/GuestIdentity.h"

#include "platform/KeptAside.h"
#include "platform/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace orbit {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kShortest = 10;
constexpr std::size_t kLongest = 128;
/// Far more than any usable id; a bigger file is damaged whatever it holds.
constexpr std::size_t kMostRead = 4096;

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

/// What the identity file holds: the text, or why it cannot be read (nothing for a missing file).
struct IdText {
    bool missing = false;
    std::optional<std::string> text;
    std::string problem;
};

IdText readId(const fs::path& file) {
    IdText result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.problem = errnoText(errno);
        return result;
    }
    std::string text;
    char block[1024];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got > 0) {
            if (text.size() < kMostRead) {
                text.append(block, static_cast<std::size_t>(got));
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            result.problem = errnoText(errno);
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    result.text = std::move(text);
    return result;
}

/// Writes `line` to `file` only if no file of that name exists; false with errno set otherwise.
bool exclusiveWrite(const fs::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        errno = written ? errno : writeError;
        return false;
    }
    return true;
}

/// Puts the id in place only if no file is there: written and synced under a name of this process's own,
/// then linked to its name, so a crash never leaves half an id and a copy of the game that made its id a
/// moment earlier is never overwritten. Returns the id the file holds afterwards.
std::optional<std::string> saveId(const fs::path& file, const std::string& id, std::string& why) {
    std::error_code error;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), error);
    }
    const fs::path temporary = file.string() + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot write " + temporary.string() + ": " + errnoText(errno);
        return std::nullopt;
    }
    const std::string line = id + "\n";
    const bool written =
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        why = "cannot write " + temporary.string() + ": " + errnoText(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    int linked = ::link(temporary.c_str(), file.c_str());
    int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked == 0) {
        return id;
    }
    if (linkError == EMLINK || linkError == EPERM || linkError == ENOTSUP || linkError == ENOSYS) {
        // A file system with no hard links (the browser's): creating the name exclusively still never
        // overwrites another copy's id, though a crash mid-write could leave a short one, which reads as
        // damaged at the next start and is kept aside.
        linked = exclusiveWrite(file, line) ? 0 : -1;
        linkError = errno;
        if (linked == 0) {
            return id;
        }
    }
    if (linkError == EEXIST) {
        // Another copy made the identity first: that one is the player's.
        IdText other = readId(file);
        if (other.text && IsUsableDeviceId(*other.text)) {
            return *other.text;
        }
    }
    why = "cannot put it in " + file.string() + ": " + errnoText(linkError);
    return std::nullopt;
}

} // namespace

std::string MakeDeviceId() {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Each 32-bit word gives eight digits, lowest four bits first: 0x1A becomes "a1000000".
        // Four words make 32 digits.
        std::uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble) {
            id += kDigits[bits & 0xF];
            bits >>= 4;
        }
    }
    return id;
}

bool IsUsableDeviceId(const std::string& id) {
    if (id.size() < kShortest || id.size() > kLongest) {
        return false;
    }
    for (char c : id) {
        // Rejects spaces, control characters and bytes above 127, whether char is signed (they are
        // negative) or unsigned (they are past '~').
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& file, Log& log) {
    if (file.empty()) {
        return MakeDeviceId();
    }
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular) {
        log.warning("the guest identity file " + file.string() +
                    " is not a regular file; it is left where it is and this run has no guest session");
        return {};
    }
    if (status.type() == fs::file_type::regular) {
        IdText found = readId(file);
        if (!found.text && !found.missing) {
            log.warning("the guest identity in " + file.string() + " cannot be read (" + found.problem +
                        "); it is left as it is and this run has no guest session");
            return {};
        }
        if (found.text && IsUsableDeviceId(*found.text)) {
            return *found.text;
        }
        if (found.text) {
            Result<fs::path> aside = moveAside(file);
            if (!aside) {
                log.warning("the guest identity in " + file.string() +
                            " is damaged and cannot be kept aside (" + aside.error() +
                            "); it is left as it is and this run has no guest session");
                return {};
            }
            log.warning("the guest identity in " + file.string() + " is damaged; kept as " +
                        aside.value().string() + ", a new guest identity is made");
        }
    }
    std::string id = MakeDeviceId();
    std::string why;
    if (std::optional<std::string> kept = saveId(file, id, why)) {
        return *kept;
    }
    log.warning("the guest identity cannot be kept (" + why + "); it lasts until the game closes");
    return id;
}

} // namespace orbit
