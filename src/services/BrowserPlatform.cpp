#include "services/BrowserPlatform.h"

namespace orbit {

namespace {

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::string BrowserPlatformName(std::string_view userAgent, int touchPoints) {
    // Android's user agent also says "Linux", and iOS's says "like Mac OS X": the phones come first.
    if (has(userAgent, "Android")) {
        return "Android";
    }
    if (has(userAgent, "iPhone") || has(userAgent, "iPad") || has(userAgent, "iPod") ||
        (has(userAgent, "Macintosh") && touchPoints > 1)) {
        return "iOS";
    }
    if (has(userAgent, "CrOS")) {
        return "Chrome OS";
    }
    if (has(userAgent, "Windows")) {
        return "Windows";
    }
    if (has(userAgent, "Macintosh") || has(userAgent, "Mac OS X")) {
        return "Mac OS X";
    }
    if (has(userAgent, "Linux") || has(userAgent, "X11")) {
        return "Linux";
    }
    return "Unknown";
}

} // namespace orbit
