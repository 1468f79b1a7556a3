// The fade that joins two screens: none on the game's first screen, then each new scene rises out of
// dark within a quarter of a second of frame time, even while game time stands still.

#include "app/client/SceneFade.h"

#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace orbit::client {
namespace {

constexpr const char* kEmpty = R"({"objects": [{"name": "Thing"}]})";

TEST(SceneFade, OnlyLaterScreensFadeInAndTheyDoSoEvenWithGameTimeStopped) {
    test::EngineFixture fixture;
    auto& fade = fixture.engine().addSystem(std::make_unique<SceneFade>());
    fixture.load("First", kEmpty);
    fixture.frames(1);
    EXPECT_EQ(fade.veil(), 0.0f) << "the first screen shows at once";

    fixture.engine().time().setTimeScale(0.0f);
    fixture.load("Second", kEmpty);
    fixture.frames(1);
    EXPECT_FLOAT_EQ(fade.veil(), SceneFade::kStartOpacity) << "the new screen's first frame is dark";
    float last = fade.veil();
    for (int i = 0; i < 14; ++i) {
        fixture.frames(1);
        EXPECT_LT(fade.veil(), last);
        last = fade.veil();
    }
    fixture.frames(2);
    EXPECT_EQ(fade.veil(), 0.0f) << "clear after a quarter of a second";
}

} // namespace
} // namespace orbit::client
