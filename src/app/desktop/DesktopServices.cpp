#include "app/desktop/DesktopServices.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/Services.h"
#include "services/CurlHttpClient.h"
#include "services/LoggingHaptics.h"
#include "services/OfflineBackend.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace orbit::desktop {
namespace {

class SdlUrlOpener final : public UrlOpener {
public:
    explicit SdlUrlOpener(Log& log) : log_(log) {}
    void open(std::string url) override {
        if (SDL_OpenURL(url.c_str()) != 0) {
            log_.warning("cannot open " + url + ": " + SDL_GetError());
        }
    }

private:
    Log& log_;
};

class SdlDeviceInfo final : public DeviceInfo {
public:
    bool isIPhone() const override { return platformName() == "iOS"; }
    std::string platformName() const override { return SDL_GetPlatform(); }
};

} // namespace

void installDesktopServices(Engine& engine) {
    Services& services = Services::of(engine);
    services.setHttp(std::make_unique<CurlHttpClient>(services.queue()));
    services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    services.setHaptics(std::make_unique<LoggingHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<SdlUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<SdlDeviceInfo>());
}

} // namespace orbit::desktop
