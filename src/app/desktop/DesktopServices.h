#pragma once
/// The services of a desktop game someone plays: HTTP over libcurl, the game server's backend client at the
/// project's server address (or the offline backend when asked to play offline), haptics as log lines, URLs
/// opened with the system's handler and the platform SDL reports. Screenshot and benchmark runs keep the
/// engine's fakes, so a picture never depends on the network; the house adverts, which need none, are set
/// up by DesktopApp in every mode.

namespace orbit {
class Engine;
}

namespace orbit::desktop {

/// Replaces the engine's fake services with the desktop's real ones. Call before the first frame.
void installDesktopServices(Engine& engine, bool offline);

} // namespace orbit::desktop
