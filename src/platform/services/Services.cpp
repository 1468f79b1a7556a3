/*
 * Holds one replaceable implementation per outside service and hands it out by reference. The
 * setters fill the slots through replace(), and the getters read them through installed(), so a
 * getter called before its setter ends the program. Answers take a separate path: they wait in the
 * queue until frameStart() drains it on the game thread.
 */
#include "platform/services/Services.h"

#include "platform/Assert.h"
#include "platform/scene/Engine.h"

#include <cstdlib>
#include <utility>

namespace orbit {

namespace {

// A reference cannot stand for an empty slot, so this aborts even when assertFailed() returns. The
// result is good only until the slot is replaced; fetch it again rather than keeping it.
template <typename T> T& installed(const std::unique_ptr<T>& slot, const char* what) {
    if (!slot) {
        assertFailed("service != nullptr", what);
        std::abort();
    }
    return *slot;
}

template <typename T> void replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service, const char* what) {
    // A null service is refused and the slot keeps what it had.
    if (!service) {
        assertFailed("service != nullptr", what);
        return;
    }
    // The slot already points to the new service when the old one's destructor runs.
    slot = std::move(service);
}

} // namespace

Services::Services() = default;

Services::~Services() = default;

Services& Services::of(Engine& engine) {
    Services* services = engine.findSystem<Services>();
    if (services == nullptr) {
        assertFailed("engine.findSystem<Services>() != nullptr", "the engine has no Services system");
        std::abort();
    }
    return *services;
}

HttpClient& Services::http() {
    return installed(http_, "no HTTP client installed");
}

GameBackend& Services::backend() {
    return installed(backend_, "no backend installed");
}

AdsClient& Services::ads() {
    return installed(ads_, "no advertising client installed");
}

Haptics& Services::haptics() {
    return installed(haptics_, "no haptics service installed");
}

UrlOpener& Services::urlOpener() {
    return installed(urlOpener_, "no URL opener installed");
}

DeviceInfo& Services::device() {
    return installed(device_, "no device installed");
}

void Services::frameStart(Engine&) {
    // Handlers run inside this call, so whatever they change is in place before frameStart()
    // returns.
    queue_.drain();
}

void Services::setHttp(std::unique_ptr<HttpClient> http) {
    replace(http_, std::move(http), "setHttp needs an HTTP client");
}

void Services::setBackend(std::unique_ptr<GameBackend> backend) {
    replace(backend_, std::move(backend), "setBackend needs a backend");
}

void Services::setAds(std::unique_ptr<AdsClient> ads) {
    replace(ads_, std::move(ads), "setAds needs an advertising client");
}

void Services::setHaptics(std::unique_ptr<Haptics> haptics) {
    replace(haptics_, std::move(haptics), "setHaptics needs a haptics service");
}

void Services::setUrlOpener(std::unique_ptr<UrlOpener> urlOpener) {
    replace(urlOpener_, std::move(urlOpener), "setUrlOpener needs a URL opener");
}

void Services::setDevice(std::unique_ptr<DeviceInfo> device) {
    replace(device_, std::move(device), "setDevice needs a device");
}

} // namespace orbit
