#include "app/desktop/DesktopServices.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "services/CurlHttpClient.h"
#include "services/LoggingHaptics.h"
#include "services/LoggingUrlOpener.h"
#include "services/OfflineBackend.h"
#include "services/OfflineHttpClient.h"
#include "services/SdlDeviceInfo.h"
#include "services/SdlUrlOpener.h"

#include <memory>
#include <string>

namespace orbit::desktop {

void installDesktopServices(Engine& engine) {
    Services& services = Services::of(engine);
    services.setHttp(std::make_unique<CurlHttpClient>(services.queue()));
    services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    services.setHaptics(std::make_unique<LoggingHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<SdlUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<SdlDeviceInfo>());
}

void installPictureRunServices(Engine& engine) {
    Services& services = Services::of(engine);
    services.setHttp(std::make_unique<OfflineHttpClient>(services.queue()));
    services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    services.setHaptics(std::make_unique<LoggingHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<LoggingUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<SdlDeviceInfo>());
}

} // namespace orbit::desktop
