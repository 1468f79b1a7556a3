#pragma once
/// The platform a browser runs on, told from its user agent text and its touch points, named as SDL
/// names platforms ("Android", "iOS", "Windows", "Mac OS X", "Linux", "Chrome OS"), so the game's
/// per-platform choices follow the phone the page is open on. iPads that present themselves as a Mac are
/// told apart by their touch screen.

#include <string>
#include <string_view>

namespace orbit {

/// The platform's name for `userAgent` on a screen with `touchPoints` touch points; "Unknown" for a user
/// agent that names none of them.
std::string BrowserPlatformName(std::string_view userAgent, int touchPoints);

} // namespace orbit
