#pragma once
/// One assert for programmer errors (never for bad data, which returns a
/// Result). The handler can be replaced so tests can observe a failed check
/// instead of aborting the process.

#include "platform/SourceLocation.h"

#include <functional>
#include <string_view>

namespace orbit {

using AssertHandler =
    std::function<void(std::string_view condition, std::string_view message, const SourceLocation& where)>;

/// Installs a handler and returns the previous one; an empty handler restores the default (print and abort).
AssertHandler setAssertHandler(AssertHandler handler);

/// Called by ORBIT_ASSERT on failure.
void assertFailed(std::string_view condition, std::string_view message,
                  const SourceLocation& where = SourceLocation::current());

} // namespace orbit

#define ORBIT_ASSERT(condition, message)                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::orbit::assertFailed(#condition, message);                                                      \
        }                                                                                                    \
    } while (false)
