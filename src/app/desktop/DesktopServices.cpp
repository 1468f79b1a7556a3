#include "app/desktop/DesktopServices.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/Services.h"
#include "services/CurlHttpClient.h"
#include "services/LoggingHaptics.h"
#include "services/OfflineBackend.h"
#include "services/ServerServices.h"

#include <SDL.h>
#include <filesystem>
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

void installDesktopServices(Engine& engine, bool offline) {
    Services& services = Services::of(engine);
    if (offline) {
        services.setHttp(std::make_unique<CurlHttpClient>(services.queue()));
        services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    } else {
        // The guest identity lives beside the preferences; with preferences in memory, for this run only.
        const std::filesystem::path prefs = engine.prefs().file();
        installServerServices(engine,
                              prefs.empty() ? std::filesystem::path() : prefs.parent_path() / kGuestIdFile);
    }
    services.setHaptics(std::make_unique<LoggingHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<SdlUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<SdlDeviceInfo>());
}

} // namespace orbit::desktop
