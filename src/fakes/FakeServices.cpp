/*
 * Builds a new fake for each service and gives its ownership to Services. The HTTP, backend and
 * advertising fakes also receive the Services' completion queue, because they answer later through
 * callbacks; the other three answer or record on the spot.
 */
#include "fakes/FakeServices.h"

#include "fakes/FakeAdsClient.h"
#include "fakes/FakeDeviceInfo.h"
#include "fakes/FakeGameBackend.h"
#include "fakes/FakeHaptics.h"
#include "fakes/FakeHttpClient.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/services/Services.h"

#include <memory>

namespace orbit {

void installFakeServices(Services& services) {
    services.setHttp(std::make_unique<FakeHttpClient>(services.queue()));
    services.setBackend(std::make_unique<FakeGameBackend>(services.queue()));
    services.setAds(std::make_unique<FakeAdsClient>(services.queue()));
    services.setHaptics(std::make_unique<FakeHaptics>());
    services.setUrlOpener(std::make_unique<FakeUrlOpener>());
    services.setDevice(std::make_unique<FakeDeviceInfo>());
}

} // namespace orbit
