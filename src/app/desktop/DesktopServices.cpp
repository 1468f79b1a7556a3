/*
 * Gives the engine's Services one implementation for each role, with one set for a played game and
 * another for picture runs. Each function first picks the network pair, HTTP and backend, by its
 * flag, then sets haptics, URL opening and device info the same way whatever the flag says.
 */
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
#include "services/ServerServices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orbit::desktop {

void installDesktopServices(Engine& engine, bool offline) {
    Services& services = Services::of(engine);
    if (offline) {
        // Offline play swaps only the backend; HTTP still goes through libcurl, unlike the offline
        // branch of installPictureRunServices.
        services.setHttp(std::make_unique<CurlHttpClient>(services.queue()));
        services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    } else {
        // The guest identity lives beside the preferences; with preferences in memory, for this run only.
        const std::filesystem::path prefs = engine.prefs().file();
        // The empty case is kept apart because joining the file name to an empty parent would
        // leave a bare relative path.
        installServerServices(engine,
                              prefs.empty() ? std::filesystem::path() : prefs.parent_path() / kGuestIdFile);
    }
    services.setHaptics(std::make_unique<LoggingHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<SdlUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<SdlDeviceInfo>());
}

void installPictureRunServices(Engine& engine, bool toServer) {
    Services& services = Services::of(engine);
    if (toServer) {
        // The empty path is also what installDesktopServices passes when the preferences have no
        // file.
        installServerServices(engine, {});
    } else {
        services.setHttp(std::make_unique<OfflineHttpClient>(services.queue()));
        services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    }
    services.setHaptics(std::make_unique<LoggingHaptics>(engine.log()));
    services.setUrlOpener(std::make_unique<LoggingUrlOpener>(engine.log()));
    services.setDevice(std::make_unique<SdlDeviceInfo>());
}

} // namespace orbit::desktop
