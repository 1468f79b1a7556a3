/*
 * Asks the browser for its user agent and touch points once and keeps the platform name made from
 * them.
 */
#include "services/web/BrowserDeviceInfo.h"

#include "services/BrowserPlatform.h"

#include <cstdlib>
#include <memory>

extern "C" char* orbit_device_user_agent();
extern "C" int orbit_device_touch_points();

namespace orbit::web {

BrowserDeviceInfo::BrowserDeviceInfo() {
    // The text is owned here and released with free; null reads as empty.
    const std::unique_ptr<char, decltype(&std::free)> agent(orbit_device_user_agent(), &std::free);
    platform_ = BrowserPlatformName(agent ? agent.get() : "", orbit_device_touch_points());
}

} // namespace orbit::web
