// Quick taps on the game's own run scene, as a fast mouse click or a short touch delivers them: the press
// and its release fed before the same frame. A tap on a control never fires the cable, and a tap in the run
// never leaves the cable holding the rocket.

#include "platform/headless/HeadlessRunner.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "run/GrapplingGun.h"
#include "run/Movement.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

std::string tap(int frame, const std::string& where) {
    const std::string at = R"({"at": )" + std::to_string(frame) + R"(, "do": ")";
    return at + "pointer_down\", " + where + "}\n" + at + "pointer_up\", " + where + "}\n";
}

const std::string kPlay = R"("object": "Canvas/Menu/MainMenu/PlayButton")";
const std::string kStart = R"("object": "Canvas/StartScreen/StartButton")";
// Open track below the start screen's button, clear of every control once the run is on.
const std::string kOpenTrack = R"("x": 540, "y": 700)";

struct TapCase {
    const char* name;
    std::string script;
    int frames;
    bool runStarted;
};

TEST(QuickTap, ATapOnAControlFiresNoCableAndATapInTheRunLeavesNoneHolding) {
    const TapCase cases[] = {
        {"quick taps on PLAY and START", tap(1, kPlay) + tap(5, kStart), 8, true},
        {"a quick tap on open track during the run", tap(1, kPlay) + tap(5, kStart) + tap(20, kOpenTrack), 23,
         true},
        {"a tap on PLAY, then START held down",
         tap(1, kPlay) + R"({"at": 5, "do": "pointer_down", )" + kStart + "}\n", 9, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        addTestSystems(engine);
        HeadlessRunner runner(engine);
        const Status script = runner.loadScript(c.script);
        ASSERT_TRUE(script) << script.error();
        const Status loaded = engine.scenes().loadNow("Main");
        ASSERT_TRUE(loaded) << loaded.error();
        ASSERT_TRUE(runner.run(c.frames));

        Scene& scene = engine.scene();
        GameObject* rocket = scene.findWithTag("Player");
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->getComponent<Movement>()->speed == 17.0f, c.runStarted);
        EXPECT_TRUE(rocket->getComponents<SpringJoint>().empty());
        auto* gun = scene.findObjectOfType<GrapplingGun>();
        ASSERT_NE(gun, nullptr);
        EXPECT_FALSE(gun->IsGrappling());
        EXPECT_EQ(gun->getComponent<LineRenderer>()->positionCount(), 0) << "no cable is drawn";
    }
}

} // namespace
} // namespace orbit::test
