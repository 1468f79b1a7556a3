/*
 * Turns a message into one printable line, puts a UTC stamp before it and writes both to standard
 * error under a process-wide lock.
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace orbit::server {

std::string oneLine(std::string text) {
    // Trailing breaks go first, so they leave no blank at the end: "a\n" becomes "a", not "a ".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    for (char& c : text) {
        // The unsigned cast below keeps UTF-8 bytes, negative where char is signed, from counting
        // as control characters.
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

void logLine(const std::string& line) {
    static std::mutex mutex;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string text = oneLine(line);
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s\n", stamp, text.c_str());
}

} // namespace orbit::server
