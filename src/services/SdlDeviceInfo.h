#pragma once
/// The device kind as SDL reports the platform the game runs on.

#include "platform/services/DeviceInfo.h"

namespace orbit {

class SdlDeviceInfo final : public DeviceInfo {
public:
    bool isIPhone() const override;
    std::string platformName() const override;
};

} // namespace orbit
