#pragma once
/// What kind of device the game runs on. The game picks per-platform values
/// (advert game and ad-unit identifiers) by whether it runs on iPhone.

#include <string>

namespace orbit {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    /// True on iPhone (and other iOS devices); false on Android and every other platform.
    virtual bool isIPhone() const = 0;
    /// The platform's name, e.g. "Android", "iOS", "Linux".
    virtual std::string platformName() const = 0;
};

} // namespace orbit
