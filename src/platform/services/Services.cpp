#include "platform/services/Services.h"

#include "fakes/FakeAdsClient.h"
#include "fakes/FakeDeviceInfo.h"
#include "fakes/FakeGameBackend.h"
#include "fakes/FakeHaptics.h"
#include "fakes/FakeHttpClient.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/Assert.h"
#include "platform/scene/Engine.h"

#include <cstdlib>
#include <utility>

namespace orbit {

namespace {

template <typename T> void replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service, const char* what) {
    if (!service) {
        assertFailed("service != nullptr", what);
        return;
    }
    slot = std::move(service);
}

} // namespace

Services::Services()
    : http_(std::make_unique<FakeHttpClient>(queue_)), backend_(std::make_unique<FakeGameBackend>(queue_)),
      ads_(std::make_unique<FakeAdsClient>(queue_)), haptics_(std::make_unique<FakeHaptics>()),
      urlOpener_(std::make_unique<FakeUrlOpener>()), device_(std::make_unique<FakeDeviceInfo>()) {}

Services::~Services() = default;

Services& Services::of(Engine& engine) {
    Services* services = engine.findSystem<Services>();
    if (services == nullptr) {
        assertFailed("engine.findSystem<Services>() != nullptr", "the engine has no Services system");
        std::abort();
    }
    return *services;
}

void Services::frameStart(Engine&) {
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
