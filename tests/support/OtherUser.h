#pragma once
// Runs a check in a child process that cannot read files the test made unreadable: as root, permission
// bits stop nobody from reading, so the child first becomes the unprivileged user "nobody".

#include <functional>
#include <optional>

namespace orbit::test {

/// Runs `check` in a forked child, as "nobody" when the test runs as root; the child's exit status
/// (`check`'s return value), or nothing when no unprivileged user is available to run it.
std::optional<int> runUnprivileged(const std::function<int()>& check);

/// True when a file of mode 000 really cannot be opened by the child runUnprivileged makes (no capability
/// lets it read anyway); tests skip with a message where this is false.
bool unreadableFilesStopUnprivilegedReaders();

} // namespace orbit::test
