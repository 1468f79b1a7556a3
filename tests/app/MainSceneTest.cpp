// Pictures of the game's own scene "Main": the start screen, and a run while the rocket swings on its
// cable. The same scripted run also plays in an engine of the test's own (same seed, same fixed frame
// time, same screen size, same bot), which says where things are in the frame the picture shows.

#include "GameShot.h"
#include "app/sim/Autoplay.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiRect.h"
#include "support/EngineFixture.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace orbit::test {
namespace {

constexpr Vector2 kScreen{540, 960};

// The main menu's play button leads to the start screen; its start button starts the run.
const char* const kStartScript = R"({"at": 0, "do": "set_pref", "key": "Highscore", "float": 42}
{"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"})"
                                 "\n";
const char* const kRunScript = R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"}
{"at": 5, "do": "click", "object": "Canvas/StartScreen/StartButton"})"
                               "\n";

// The upper limits on red and green keep the white label out: (255, 255, 255) fails on both.
bool isButtonBlue(Rgb c) {
    return c.b > 180 && c.r < 130 && c.g > 70 && c.g < 190;
}
bool isNearWhite(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
// Plain white passes this too, so it says something only at a point where the cable is known to
// be.
bool isCableColour(Rgb c) {
    return c.b > 200 && c.g > 180 && c.r > 120;
}

/// "Main" played by the test's own engine exactly as the game plays it for a picture.
class MainRun {
public:
    // The screen size is set before the scene loads, so nothing in "Main" starts out laid out for
    // another size. A script or scene that fails to load is recorded as a test failure, but the
    // object is still built.
    MainRun(const std::string& script, bool autoplay) : engine_(makeTestEngine()), runner_(*engine_) {
        ScreenSize::of(*engine_)->set(kScreen);
        EXPECT_TRUE(runner_.loadScript(script).ok());
        const Status status = engine_->scenes().loadNow("Main");
        EXPECT_TRUE(status.ok()) << status.error();
        if (autoplay) {
            // The callback keeps `this`, so a MainRun has to stay where it was built for as long
            // as it plays.
            runner_.setBeforeFrame([this] { bot_.beforeFrame(*engine_); });
        }
    }

    // ASSERT_TRUE leaves only this function; after a failed run the calling test carries on,
    // already marked as failed.
    void frames(std::uint64_t count) { ASSERT_TRUE(runner_.run(count).ok()); }
    std::uint64_t frame() const { return runner_.frame(); }
    Scene& scene() { return engine_->scene(); }

    // A missing object records a failure and yields a blank Rect instead of a null dereference.
    // Later checks that happen to pass on the blank Rect cannot turn the test green again.
    Rect rectOf(std::string_view path) {
        GameObject* object = scene().findObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? uiScreenRect(*object) : Rect{};
    }
    // Uses the main camera as it stands in the current frame, so a point matches a picture only if
    // that picture was taken after the same number of frames.
    Vector2 projected(Vector3 world) {
        const Vector3 p = Camera::main(scene())->worldToScreenPoint(world, kScreen);
        return {p.x, p.y};
    }
    /// The first line with at least two points: the grapple cable while it is out.
    const LineRenderer* cable() {
        // Asking for two points here is what lets callers read getPosition(0) and getPosition(1)
        // unchecked. The scene owns the line, so fetch it again after playing more frames.
        for (LineRenderer* line : scene().findObjectsOfType<LineRenderer>()) {
            if (line->isActiveAndEnabled() && line->positionCount() >= 2) {
                return line;
            }
        }
        return nullptr;
    }

private:
    // Order matters: runner_ is built from *engine_, and, as members are destroyed in reverse, it
    // also goes before the engine does.
    std::unique_ptr<Engine> engine_;
    HeadlessRunner runner_;
    sim::Autoplay bot_;
};

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
    }

    // `frames` must equal the count the test's MainRun has played, or the two show different
    // moments. No size is passed, so the game's default picture size has to agree with kScreen.
    // Each call overwrites script.jsonl, which is fine because takePicture has read its result
    // back before it returns.
    Result<Picture> shoot(const std::string& script, std::uint64_t frames, bool autoplay) {
        dir.write("script.jsonl", script);
        std::vector<std::string> args{"--frames", std::to_string(frames), "--script",
                                      (dir.path() / "script.jsonl").string()};
        if (autoplay) {
            args.push_back("--autoplay");
        }
        return takePicture(args);
    }

    TempDir dir;
};

TEST_F(MainSceneTest, StartScreenShowsTheStartButtonAndTheHighscore) {
    constexpr std::uint64_t kFrames = 20;
    MainRun run(kStartScript, false);
    run.frames(kFrames);
    const Result<Picture> shot = shoot(kStartScript, kFrames, false);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Picture& picture = shot.value();

    // The sample points below are fractions of this rectangle, so the test follows the button if
    // its layout moves.
    const Rect button = run.rectOf("Canvas/StartScreen/StartButton");
    // Around the label, which sits in the middle.
    for (const Vector2 at : {Vector2{0.08f, 0.2f}, Vector2{0.08f, 0.8f}, Vector2{0.92f, 0.2f},
                             Vector2{0.92f, 0.8f}, Vector2{0.5f, 0.1f}, Vector2{0.5f, 0.9f}}) {
        const Vector2 p{button.x + button.width * at.x, button.y + button.height * at.y};
        EXPECT_TRUE(isButtonBlue(picture.atScreenPoint(p)))
            << "start button at " << p.x << ", " << p.y << ": " << picture.atScreenPoint(p);
    }
    int labelPixels = 0;
    int highscorePixels = 0;
    const Rect label = run.rectOf("Canvas/StartScreen/StartButton/Label");
    const Rect highscore = run.rectOf("Canvas/StartScreen/HighScore");
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            // The centre of the pixel, with the row flipped because pictures count from the top
            // and the screen from the bottom. In a picture 960 high, row 0 lies at y 959.5 and row
            // 959 at y 0.5.
            const Vector2 p{static_cast<float>(column) + 0.5f,
                            static_cast<float>(picture.height - row) - 0.5f};
            if (!isNearWhite(picture.at(column, row))) {
                continue;
            }
            labelPixels += label.contains(p) ? 1 : 0;
            highscorePixels += highscore.contains(p) ? 1 : 0;
        }
    }
    EXPECT_GT(labelPixels, 100) << "the button's label is written on it";
    EXPECT_GT(highscorePixels, 100) << "the highscore (42) is written in its place";
}

TEST_F(MainSceneTest, MidSwingTheRocketAndItsCableAreWhereTheSceneHasThem) {
    MainRun run(kRunScript, true);
    // Play until the cable is out: the rocket is on the spring from then until the bot lets go.
    while (run.cable() == nullptr && run.frame() < 1200) {
        // Single steps stop the run on the very first frame with a cable, and that frame number is
        // then given to the game. The limit of 1200 ends the loop if the bot never fires.
        run.frames(1);
    }
    const LineRenderer* cable = run.cable();
    ASSERT_NE(cable, nullptr) << "the bot never fired the grapple";
    const GameObject* rocket = run.scene().findWithTag("Player");
    ASSERT_NE(rocket, nullptr);
    const Vector2 rocketAt = run.projected(rocket->transform().position());
    // The middle of the cable's first segment, away from both of its ends.
    const Vector2 cableAt = run.projected((cable->getPosition(0) + cable->getPosition(1)) * 0.5f);

    const Result<Picture> shot = shoot(kRunScript, run.frame(), true);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Picture& picture = shot.value();
    // Looks at a square of 2 * radius + 1 pixels a side: 9 pixels for radius 1, 25 for radius 2.
    auto countNear = [&](Vector2 centre, int radius, bool (*match)(Rgb)) {
        int found = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                found += match(picture.atScreenPoint(
                             {centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)}))
                             ? 1
                             : 0;
            }
        }
        return found;
    };
    // More than half of the 9 pixels must be white. The cable below needs only 3 of 25, since a
    // thin line crosses few pixels of its square.
    EXPECT_GE(countNear(rocketAt, 1, isNearWhite), 5)
        << "the rocket's white body at " << rocketAt.x << ", " << rocketAt.y << ": "
        << picture.atScreenPoint(rocketAt);
    EXPECT_GE(countNear(cableAt, 2, isCableColour), 3)
        << "the cable at " << cableAt.x << ", " << cableAt.y << ": " << picture.atScreenPoint(cableAt);
}

} // namespace
} // namespace orbit::test

namespace orbit::test {
namespace {

bool isDark(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 90;
}
/// The burst's orange, also under the death screen's dim; the pink walls have far more blue.
bool isBurstOrange(Rgb c) {
    // Only red has a fixed floor; the rest compares channels, so a dimmed orange still counts. For
    // example (200, 120, 40) passes, while a pink of (230, 100, 180) fails because its red is only
    // 50 above its blue.
    return c.r > 110 && c.r > c.g + 30 && c.r > c.b + 60;
}

/// Counts the pixels of a screen rectangle that pass a test.
template <typename Test> int pixelsIn(const Picture& picture, const Rect& rect, Test test) {
    // Samples one point per unit from the rectangle's lower left corner, so an 80 by 80 rectangle
    // gives about 6400 samples.
    int count = 0;
    for (float y = rect.y; y < rect.y + rect.height; y += 1.0f) {
        for (float x = rect.x; x < rect.x + rect.width; x += 1.0f) {
            count += test(picture.atScreenPoint({x, y})) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(MainSceneTest, DuringTheRunTheOneScoreIsWhiteDigitsAboveTheRocket) {
    constexpr std::uint64_t kFrames = 90;
    MainRun run(kRunScript, false);
    run.frames(kFrames);
    const Result<Picture> shot = shoot(kRunScript, kFrames, false);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Vector2 label =
        run.projected(run.scene().findObject("ScoreFollower/ScoreLabel")->transform().position());
    // A box of 80 by 80 pixels centred on the label's projected position.
    const Rect around{label.x - 40, label.y - 40, 80, 80};
    EXPECT_GT(pixelsIn(shot.value(), around, isNearWhite), 20)
        << "the digits at " << label.x << ", " << label.y;
}

TEST_F(MainSceneTest, TheDeathScreenLeavesTheCrashAndItsBurstInView) {
    MainRun run(kRunScript, false);
    // Zero means "not dead yet" and also keeps the loop going, so the run stops on the first frame
    // that has the death screen active.
    std::uint64_t death = 0;
    for (int i = 0; i < 1200 && death == 0; ++i) {
        run.frames(1);
        if (run.scene().findObject("Canvas/DeathScreen")->activeSelf()) {
            death = run.frame();
        }
    }
    ASSERT_GT(death, 0u) << "the unsteered run ends at the first wall";
    run.frames(6); // a tenth of a second into the burst
    // run.frame() is now death + 6, so the game plays those extra frames too and its burst has the
    // same age as the scene projected below.
    const Result<Picture> shot = shoot(kRunScript, run.frame(), false);
    ASSERT_TRUE(shot.ok()) << shot.error();

    const Vector2 crash = run.projected(run.scene().findWithTag("Player")->transform().position());
    for (const char* control : {"Canvas/DeathScreen/Panel", "Canvas/DeathScreen/RestartButton"}) {
        EXPECT_FALSE(run.rectOf(control).contains(crash)) << control << " covers the crash";
    }
    // The burst may spread anywhere in this box of about 40000 samples; 40 orange ones, a
    // thousandth, are enough.
    const Rect around{crash.x - 100, crash.y - 100, 200, 200};
    EXPECT_GT(pixelsIn(shot.value(), around, isBurstOrange), 40)
        << "the damage burst round the rocket at " << crash.x << ", " << crash.y << ", frame " << run.frame();
}

TEST_F(MainSceneTest, LateInTheDeathZoomTheCrashStaysInViewBesideThePanelAndButtons) {
    MainRun run(kRunScript, false);
    std::uint64_t death = 0;
    for (int i = 0; i < 1200 && death == 0; ++i) {
        run.frames(1);
        if (run.scene().findObject("Canvas/DeathScreen")->activeSelf()) {
            death = run.frame();
        }
    }
    ASSERT_GT(death, 0u) << "the unsteered run ends at the first wall";
    run.frames(240); // four seconds of zoom: the field of view is down to about 15 degrees
    const Result<Picture> shot = shoot(kRunScript, run.frame(), false);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Transform& rocket = run.scene().findWithTag("Player")->transform();
    // Nose, tail and side span a rectangle of 3.2 by 1.4 units round the rocket's position. Its
    // four corners stand for the whole rocket in the checks below.
    const Vector3 nose = rocket.position() + rocket.forward() * 1.6f;
    const Vector3 tail = rocket.position() - rocket.forward() * 1.6f;
    const Vector3 side = rocket.right() * 0.7f;
    // Both start at the opposite edge of the screen, so the first corner inside it replaces them:
    // one at y 500 sets low and high to 500.
    float low = kScreen.y;
    float high = 0;
    for (const Vector3 end : {nose, tail}) {
        for (const Vector3 point : {end + side, end - side}) {
            const Vector2 seen = run.projected(point);
            low = std::min(low, seen.y);
            high = std::max(high, seen.y);
            for (const char* control : {"Canvas/DeathScreen/Panel", "Canvas/DeathScreen/RestartButton",
                                        "Canvas/DeathScreen/MenuButton", "Canvas/DeathScreen/AdOffer"}) {
                EXPECT_FALSE(run.rectOf(control).contains(seen)) << control << " covers the rocket";
            }
        }
    }
    // A tenth of the 960 pixel height, so the corners must span more than 96 pixels from lowest to
    // highest.
    EXPECT_GT(high - low, kScreen.y * 0.1f) << "the zoom has closed in on the rocket";
    const Vector2 centre = run.projected(rocket.position());
    // The box holds about 900 samples, so fewer than 300 dark ones means that at least two thirds
    // of it is something brighter than the dark background.
    const Rect body{centre.x - 15, centre.y - 15, 30, 30};
    const int dark = pixelsIn(shot.value(), body, isDark);
    EXPECT_LT(dark, 300) << "the rocket itself shows at " << centre.x << ", " << centre.y;
}

TEST_F(MainSceneTest, NothingOfTheStartScreenShowsThroughTheMenu) {
    // The start screen writes the best score; two menus with different best scores look the same only
    // when nothing of the start screen beneath them is drawn.
    const auto menuWithBest = [this](int best) {
        // Nothing is clicked, so the menu is still up when the picture is taken. The two pictures
        // differ in the stored score alone.
        return shoot(R"({"at": 0, "do": "set_pref", "key": "Highscore", "float": )" + std::to_string(best) +
                         "}\n",
                     6, false);
    };
    const Result<Picture> low = menuWithBest(0);
    const Result<Picture> high = menuWithBest(888);
    ASSERT_TRUE(low.ok()) << low.error();
    ASSERT_TRUE(high.ok()) << high.error();
    // Needed only to learn where the score's rectangle lies; no picture is compared with this run.
    MainRun run("", false);
    run.frames(2);
    const Rect best = run.rectOf("Canvas/StartScreen/HighScore");
    // With an empty rectangle the loops would compare nothing and the count of 0 would pass
    // without proof.
    ASSERT_GT(best.width, 0.0f);
    int differing = 0;
    for (float y = best.y; y < best.y + best.height; y += 1.0f) {
        for (float x = best.x; x < best.x + best.width; x += 1.0f) {
            const Rgb a = low.value().atScreenPoint({x, y});
            const Rgb b = high.value().atScreenPoint({x, y});
            // The channel differences are added up before the comparison. A change of 1 in each
            // channel sums to 3 and is let through as rendering noise; a sum of 4 counts as a
            // differing pixel.
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the best score behind the menu";
}

} // namespace
} // namespace orbit::test
