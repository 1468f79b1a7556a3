#pragma once
/// The device kind as the browser reports it (see BrowserPlatform.h): a phone's browser reports Android
/// or iOS, so the game's per-platform values follow the phone. Read once, when made.

#include "platform/services/DeviceInfo.h"

#include <string>

namespace orbit::web {

class BrowserDeviceInfo final : public DeviceInfo {
public:
    BrowserDeviceInfo();

    bool isIPhone() const override { return platform_ == "iOS"; }
    std::string platformName() const override { return platform_; }

private:
    std::string platform_;
};

} // namespace orbit::web
