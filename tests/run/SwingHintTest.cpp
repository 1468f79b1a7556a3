// The swing as a new player learns it in the game's run: a finger over the anchor says when to hold and
// when to let go, a player who follows it (however quick) turns the corners, and after a few full turns
// the hint is gone for good. The anchor a press would grab is marked in every run.

#include "run/SwingHint.h"

#include "platform/headless/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "run/GrapplingGun.h"
#include "run/WallTouch.h"
#include "state/PrefKeys.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

/// "Main" from its menu into a run, with a player who does what the hint says `reaction` frames after it
/// says it, and presses nowhere else.
class HintedRun {
public:
    explicit HintedRun(int reaction) : runner_(engine_), reaction_(reaction) {
        addTestSystems(engine_);
        runner_.setBeforeFrame([this] { follow(); });
    }

    void start() {
        ASSERT_TRUE(engine_.scenes().loadNow("Main"));
        const Status script =
            runner_.loadScript(R"({"at": )" + std::to_string(runner_.frame() + 1) +
                               R"(, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"})"
                               "\n" +
                               R"({"at": )" + std::to_string(runner_.frame() + 4) +
                               R"(, "do": "click", "object": "Canvas/StartScreen/StartButton"})"
                               "\n");
        ASSERT_TRUE(script) << script.error();
        ASSERT_TRUE(runner_.run(8));
    }

    /// Flies until the run ends or `frames` have passed.
    void fly(int frames) {
        for (int i = 0; i < frames && !over(); ++i) {
            ASSERT_TRUE(runner_.run(1));
        }
    }

    bool over() { return engine_.scene().findObjectOfType<WallTouch>()->shake; }
    float turns() { return engine_.prefs().getFloat(keys::kSwingTurns); }
    bool hintShown() { return engine_.scene().findObject("Canvas/SwingHint")->activeInHierarchy(); }
    bool hintEverShown() const { return everShown_; }
    void forgetHint() { everShown_ = false; }
    bool markerShown() { return engine_.scene().findObject("GrabMarker/Ring")->activeInHierarchy(); }
    Engine& engine() { return engine_; }

private:
    void follow() {
        Scene& scene = engine_.scene();
        const GameObject* hint = scene.findObject("Canvas/SwingHint");
        if (hint == nullptr || scene.findObjectOfType<WallTouch>() == nullptr) {
            return;
        }
        std::string says;
        if (hint->activeInHierarchy()) {
            everShown_ = true;
            says = scene.findObject("Canvas/SwingHint/Caption/Label")->getComponent<Text>()->text;
        }
        // The word for the player's next move: press on "HOLD", let go on "LET GO".
        if (says == (held_ ? "LET GO" : "HOLD")) {
            ++waited_;
        } else {
            waited_ = 0;
        }
        if (waited_ <= reaction_) {
            return;
        }
        waited_ = 0;
        Input* input = Input::of(engine_);
        const Vector2 middle = ScreenSize::pixelsOf(engine_) * 0.5f;
        if (!held_) {
            input->pointerPressed(middle);
        } else {
            input->pointerReleased(middle);
        }
        held_ = !held_;
    }

    Engine engine_;
    HeadlessRunner runner_;
    int reaction_;
    int waited_ = 0;
    bool held_ = false;
    bool everShown_ = false;
};

TEST(SwingHint, APlayerWhoFollowsTheHintTurnsTheCornersAndAfterThreeTurnsItIsGoneForGood) {
    // Frames at 60 a second between the hint's word and the player's press or release: a quick player's
    // reaction to a cue seen, an ordinary one's and a slow one's.
    for (const int reaction : {8, 12, 16}) {
        SCOPED_TRACE("reaction " + std::to_string(reaction) + " frames");
        HintedRun run(reaction);
        run.start();
        run.fly(60 * 20);
        EXPECT_TRUE(run.hintEverShown());
        EXPECT_GE(run.turns(), 3.0f) << "every corner turned until the hint retired";
        ASSERT_TRUE(run.engine().scene().findObjectOfType<SwingHint>()->Learned());
        EXPECT_FALSE(run.hintShown());

        run.forgetHint();
        run.start(); // the next run, with no hint to follow
        EXPECT_FALSE(run.engine().scene().findObject("Canvas/StartScreen/IntroNote")->activeSelf());
        run.fly(60 * 6);
        EXPECT_FALSE(run.hintEverShown());
    }
}

TEST(SwingHint, TheAnchorAPressWouldGrabIsMarkedUntilTheWall) {
    HintedRun run(1000); // a player who never presses
    run.start();
    run.fly(30);
    Scene& scene = run.engine().scene();
    const GrapplingGun* gun = scene.findObjectOfType<GrapplingGun>();
    ASSERT_NE(gun->ClosestAnchor(), nullptr);
    ASSERT_TRUE(run.markerShown());
    EXPECT_LT(Vector3::Distance(scene.findObject("GrabMarker/Ring")->transform().position(),
                                gun->ClosestAnchor()->transform().position()),
              0.001f);
    run.fly(60 * 20);
    ASSERT_TRUE(run.over());
    run.fly(2);
    EXPECT_FALSE(run.markerShown()) << "no choice to show once the grapple is off";
}

} // namespace
} // namespace orbit::test
