/*
 * Ends the process straight away, or returns the exit code to the caller in builds with address or
 * leak checking.
 */
#include "app/sim/QuickExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ORBIT_SIM_CHECKS_LEAKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORBIT_SIM_CHECKS_LEAKS 1
#endif

namespace orbit::sim {

bool mayExitWithoutTeardown() {
#ifdef ORBIT_SIM_CHECKS_LEAKS
    return false;
#else
    return true;
#endif
}

int finishProcess(int code) {
    if (!mayExitWithoutTeardown()) {
        return code;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers and need not flush streams, so the flushes
    // above must come first.
    std::_Exit(code);
}

} // namespace orbit::sim
