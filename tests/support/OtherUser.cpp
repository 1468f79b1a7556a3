/*
 * Runs a check in a forked child that has given up root, and passes its exit status back to the
 * test. The probe uses the same path to try opening a mode 000 file, with 0 from the child meaning
 * the open failed.
 */
#include "support/OtherUser.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbit::test {

std::optional<int> runUnprivileged(const std::function<int()>& check) {
    uid_t uid = 0;
    gid_t gid = 0;
    const bool root = ::geteuid() == 0;
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            return std::nullopt;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        // Groups go first and the uid last, because after setuid the process may no longer change
        // the others.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
            ::_exit(125);
        }
        ::_exit(check());
    }
    int status = 0;
    // 125 is reserved for a failed switch, so a check must not return it.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 125) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

bool unreadableFilesStopUnprivilegedReaders() {
    char name[] = "/tmp/orbit-unreadable-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::chmod(name, 0);
    const std::optional<int> opened = runUnprivileged([&] {
        const int probe = ::open(name, O_RDONLY);
        return probe < 0 ? 0 : 1;
    });
    ::unlink(name);
    return opened == 0;
}

} // namespace orbit::test
