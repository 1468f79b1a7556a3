#pragma once
/// A device of the test's choosing. Until told otherwise it is an Android
/// phone (not iPhone), the platform the game treats as its default.

#include "platform/services/DeviceInfo.h"

#include <string>
#include <utility>

namespace orbit {

class FakeDeviceInfo final : public DeviceInfo {
public:
    bool isIPhone() const override { return iPhone_; }
    std::string platformName() const override { return platform_; }

    /// Makes the device an iPhone ("iOS") or an Android phone ("Android").
    void setIPhone(bool iPhone) {
        iPhone_ = iPhone;
        platform_ = iPhone ? "iOS" : "Android";
    }
    /// Names the platform; any name but "iOS" is not an iPhone.
    void setPlatformName(std::string name) {
        iPhone_ = name == "iOS";
        platform_ = std::move(name);
    }

private:
    bool iPhone_ = false;
    std::string platform_ = "Android";
};

} // namespace orbit
