/*
 * Gives the engine's services a curl HTTP client and the server backend, both posting to the same
 * completion queue and using the CA file from the settings.
 */
#include "services/ServerServices.h"

#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "services/CurlHttpClient.h"
#include "services/GuestIdentity.h"
#include "services/ServerBackend.h"

#include <memory>

namespace orbit {

void installServerServices(Engine& engine, const std::filesystem::path& identityFile) {
    Services& services = Services::of(engine);
    CurlHttpClient::Options http;
    http.caBundle = engine.settings().serverCaFile;
    services.setHttp(std::make_unique<CurlHttpClient>(services.queue(), std::move(http)));
    ServerBackend::Options options;
    options.serverUrl = engine.settings().serverUrl;
    options.limits.caBundle = engine.settings().serverCaFile;
    options.deviceId = LoadOrCreateDeviceId(identityFile, engine.log());
    // Logged before `options` is moved into the backend, after which `serverUrl` could no longer
    // be relied on.
    engine.log().info("game server: " + options.serverUrl);
    services.setBackend(std::make_unique<ServerBackend>(services.queue(), std::move(options)));
}

} // namespace orbit
