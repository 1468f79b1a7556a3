// DisableButton on its own, in a scene with no other offer component: only a running cool-down removes its
// offer, and it says so every frame.

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

TEST(DisableButton, RemovesItsOfferOnlyWhileTheCoolDownMarkIsExactlyFour) {
    struct Case {
        float waitReward;
        bool removed;
    };
    for (const Case c : {Case{4, true}, Case{0, false}, Case{2, false}, Case{4.5f, false}}) {
        SCOPED_TRACE(c.waitReward);
        EngineFixture fixture;
        fixture.engine().prefs().setFloat(keys::kWaitReward25, c.waitReward);
        fixture.load("Offer", R"({"objects": [
          {"name": "Offer"},
          {"name": "Screen", "components": [{"type": "DisableButton", "RewardButton": "Offer"}]}]})");
        fixture.frames(3);
        EXPECT_EQ(fixture.scene().findObject("Offer") == nullptr, c.removed);
        EXPECT_EQ(fixture.engine().log().count("YOU CAN NOT WATCH A AD"), c.removed ? 3u : 0u);
        EXPECT_EQ(fixture.engine().prefs().getFloat(keys::kWaitReward25), c.waitReward) << "it only reads";
    }
}

} // namespace
} // namespace orbit::test
