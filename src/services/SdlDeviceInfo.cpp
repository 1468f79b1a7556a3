/*
 * Takes the platform name from SDL and counts exactly "iOS" as an iPhone.
 */
#include "services/SdlDeviceInfo.h"

#include <SDL.h>

namespace orbit {

bool SdlDeviceInfo::isIPhone() const {
    return platformName() == "iOS";
}

std::string SdlDeviceInfo::platformName() const {
    return SDL_GetPlatform();
}

} // namespace orbit
