#pragma once
/// Everything the game reaches outside itself, one instance of each: HTTP,
/// the game backend, adverts, haptics, opening a URL and the device kind.
/// Services is an engine system; it starts empty, and whoever sets up the
/// engine installs every service before the first frame: the desktop game the
/// real implementations, tests and the headless runner the scriptable fakes.
/// Reaching a service that was never installed is a programmer error.
///
/// Answers travel through the completion queue and are delivered at the start
/// of the next frame, on the game thread, exactly once; an answer for a
/// component that has been removed meanwhile is dropped. Replacing a service
/// drops the requests it still had open: they are never answered.
///
///   CompletionFlag done;
///   Services::of(engine()).backend().startGuestSession(*this, [this, done](const GuestSessionResponse& r) {
///       if (r.success) { ... }
///       done.set();
///   });
///   co_await done.wait();

#include "platform/scene/EngineSystem.h"
#include "platform/services/AdsClient.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/CompletionQueue.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/GameBackend.h"
#include "platform/services/Haptics.h"
#include "platform/services/HttpClient.h"
#include "platform/services/UrlOpener.h"

#include <memory>

namespace orbit {

class Engine;

class Services final : public EngineSystem {
public:
    /// Starts with no service installed.
    Services();
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// The engine's services; every engine has them (a standard system).
    static Services& of(Engine& engine);

    /// Delivers the answers queued since the last frame.
    void frameStart(Engine& engine) override;

    /// Where implementations post answers; outlives every service held here.
    CompletionQueue& queue() { return queue_; }

    HttpClient& http();
    GameBackend& backend();
    AdsClient& ads();
    Haptics& haptics();
    UrlOpener& urlOpener();
    DeviceInfo& device();

    /// Each installs or replaces one service (never with nullptr); the old one is destroyed with its open
    /// requests.
    void setHttp(std::unique_ptr<HttpClient> http);
    void setBackend(std::unique_ptr<GameBackend> backend);
    void setAds(std::unique_ptr<AdsClient> ads);
    void setHaptics(std::unique_ptr<Haptics> haptics);
    void setUrlOpener(std::unique_ptr<UrlOpener> urlOpener);
    void setDevice(std::unique_ptr<DeviceInfo> device);

private:
    // Declared first so it is destroyed last: real clients post to it from worker threads until they have
    // stopped them, which they do as they are destroyed.
    CompletionQueue queue_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<GameBackend> backend_;
    std::unique_ptr<AdsClient> ads_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<DeviceInfo> device_;
};

} // namespace orbit
