// The browser's way of pointing the game at its server (see services/ServerServices.h): the page's own
// origin serves the API, so every request is same-origin.

#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "services/GuestIdentity.h"
#include "services/ServerServices.h"
#include "services/web/FetchHttpClient.h"
#include "services/web/FetchServerBackend.h"

#include <memory>

namespace orbit {

void installServerServices(Engine& engine, const std::filesystem::path& identityFile) {
    Services& services = Services::of(engine);
    services.setHttp(std::make_unique<web::FetchHttpClient>(services.queue()));
    web::FetchServerBackend::Options options;
    options.serverUrl = engine.settings().serverUrl;
    options.deviceId = LoadOrCreateDeviceId(identityFile, engine.log());
    engine.log().info("game server: " + options.serverUrl);
    services.setBackend(std::make_unique<web::FetchServerBackend>(services.queue(), std::move(options)));
}

} // namespace orbit
