// The server clock's answer as the game reads it: any text is cut, read as a date number, a date-time and a
// time of day without crashing, and what reads as a time of day writes back to the same time.

#include "online/ServerTimeText.h"
#include "online/TimeSpan.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> halves = orbit::SplitText(text, '/');
    if (halves.empty()) {
        std::abort(); // a cut always has a first part
    }
    (void)orbit::DateNumber(halves.front());
    if (const std::optional<std::string> dateTime = orbit::ReadDateTime(text)) {
        if (orbit::ReadDateTime(*dateTime) != dateTime) {
            std::abort(); // the written form reads back as itself
        }
    }
    const std::string& timeText = halves.size() > 1 ? halves[1] : halves.front();
    if (const std::optional<orbit::TimeSpan> time = orbit::ParseTimeOfDay(timeText)) {
        if (orbit::ParseTimeOfDay(orbit::FormatTimeSpan(*time)) != time) {
            std::abort();
        }
    }
    return 0;
}
