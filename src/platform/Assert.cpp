/*
 * Sends a failed check to the installed handler, or prints it to stderr and aborts when there is
 * none. After a handler returns, execution carries on past the failed check.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orbit {
namespace {

// The one process-wide hook for failed programmer checks; replaced only by tests.
AssertHandler& currentHandler() {
    // Built on first use, so a check that fails during another file's static initialisation still
    // finds it constructed.
    static AssertHandler handler;
    return handler;
}

} // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

void assertFailed(std::string_view condition, std::string_view message, const SourceLocation& where) {
    if (const AssertHandler& handler = currentHandler()) {
        handler(condition, message, where);
        return;
    }
    std::fprintf(stderr, "%s:%u: assertion failed: %.*s (%.*s)\n", where.file_name(),
                 static_cast<unsigned>(where.line()), static_cast<int>(condition.size()), condition.data(),
                 static_cast<int>(message.size()), message.data());
    std::abort();
}

} // namespace orbit
