/*
 * Fits the engine with services for a browser page, laying the browser's vibration, link opening
 * and device kind over the server-backed set.
 */
#include "app/web/WebServices.h"

#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "services/SdlUrlOpener.h"
#include "services/ServerServices.h"
#include "services/web/BrowserDeviceInfo.h"
#include "services/web/BrowserHaptics.h"

#include <memory>

namespace orbit::web {

void installWebServices(Engine& engine, const std::filesystem::path& identityFile) {
    // Runs first, so the three setters below have the last word.
    installServerServices(engine, identityFile);
    Services& services = Services::of(engine);
    services.setHaptics(std::make_unique<BrowserHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<SdlUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<BrowserDeviceInfo>());
}

} // namespace orbit::web
