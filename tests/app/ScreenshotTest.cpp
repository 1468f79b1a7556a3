// Pictures the game takes of a small scene (a camera, a lit green cube, a canvas with a red button and a
// yellow title), checked the way a person would look at them: where the engine says things are, there
// they are on screen.

#include "GameShot.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiRect.h"
#include "support/EngineFixture.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace orbit::test {
namespace {

// The bounds are loose, so a button darkened to 130, 40, 40 still counts as red, while yellow
// fails on its green channel.
bool isRed(Rgb c) {
    return c.r > 120 && c.g < 90 && c.b < 90;
}
// Green has to lead both other channels by more than 40, not just be high. A shaded 100, 50, 50
// would fit neither grey nor red and passes as green by its lead alone: 100, 50, 50 read with
// green as the 100; a grey of 200, 200, 200 does not.
bool isGreen(Rgb c) {
    return c.g > 90 && c.g > c.r + 40 && c.g > c.b + 40;
}
// Red and green must both be strong, so the darker, blended pixels at a letter's edge do not
// count, only its well covered ones.
bool isYellow(Rgb c) {
    return c.r > 170 && c.g > 170 && c.b < 110;
}

struct Size {
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Size. Without it a failing case would be listed as raw bytes.
void PrintTo(const Size& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

/// The scene loaded in an engine of the test's own, laid out for a screen size, to ask where things are.
class Layout {
public:
    // The screen size is set before the scene loads, and one frame runs after it, so positions are
    // asked for only once the engine has had a frame at that size. A failed load is reported with
    // EXPECT because the fatal ASSERT macros return from the function, which a constructor does
    // not allow.
    Layout(const std::filesystem::path& data, Size size, const std::string& scene = "ScreenshotCheck") {
        EngineConfig config;
        config.dataDir = data;
        engine_ = makeTestEngine(std::move(config));
        ScreenSize::of(*engine_)->set({static_cast<float>(size.width), static_cast<float>(size.height)});
        const Status status = engine_->scenes().loadNow(scene);
        EXPECT_TRUE(status.ok()) << status.error();
        engine_->frame(1.0f / 60.0f);
        screen_ = {static_cast<float>(size.width), static_cast<float>(size.height)};
    }

    // The path must name an object of the loaded scene, as the lookup's result is dereferenced
    // directly.
    Rect rectOf(std::string_view path) const { return uiScreenRect(*engine_->scene().findObject(path)); }
    /// Where the camera puts a scene object's position, in screen pixels.
    Vector2 projected(std::string_view path) const {
        const Vector3 world = engine_->scene().findObject(path)->transform().position();
        // The screen size is handed over explicitly and the depth in z is dropped, leaving a point
        // that can go straight to atScreenPoint.
        const Vector3 p = Camera::main(engine_->scene())->worldToScreenPoint(world, screen_);
        return {p.x, p.y};
    }

private:
    std::unique_ptr<Engine> engine_;
    Vector2 screen_;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without the tool
        // reports skipped tests, not failed ones.
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        // Comes before any shot or Layout, since both are given this directory as their data.
        appTestData(dir.path());
    }

    // Each call takes its own picture from fresh arguments, so nothing done by one script carries
    // over to the next shot. A size of 540 by 960 is passed as "540x960".
    Result<Picture> shoot(Size size, const std::string& script = "",
                          const std::string& scene = "ScreenshotCheck") {
        std::vector<std::string> args{
            "--data",   dir.path().string(),
            "--scene",  scene,
            "--frames", "3",
            "--size",   std::to_string(size.width) + "x" + std::to_string(size.height)};
        // An empty script leaves the option out altogether. Otherwise the text goes through a file
        // of a fixed name, which a later shot in the same test writes again.
        if (!script.empty()) {
            dir.write("script.jsonl", script);
            args.push_back("--script");
            args.push_back((dir.path() / "script.jsonl").string());
        }
        return takePicture(args);
    }

    // GoogleTest builds a new fixture object for each test, so no two tests share this directory.
    TempDir dir;
};

// Adds the size parameter on top of the plain fixture, which stays usable for tests that run at
// one fixed size.
class ScreenshotAtSize : public ScreenshotTest, public ::testing::WithParamInterface<Size> {};

TEST_P(ScreenshotAtSize, ShowsTheCubeButtonAndTitleWhereTheEnginePlacesThem) {
    const Size size = GetParam();
    const Result<Picture> shot = shoot(size);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Picture& picture = shot.value();
    // Checked fatally, because the points below come from a layout of the requested size and would
    // mean nothing on a picture of another size.
    ASSERT_EQ(picture.width, size.width);
    ASSERT_EQ(picture.height, size.height);
    const Layout layout(dir.path(), size);

    {
        SCOPED_TRACE("the picture is not blank");
        // Samples every seventh pixel both ways and sorts each channel into steps of 32, so slight
        // shading does not count as a new colour. For example 200, 40, 40 gives 6 * 64 + 1 * 8 + 1
        // = 393.
        std::set<int> colours;
        for (int row = 0; row < picture.height; row += 7) {
            for (int column = 0; column < picture.width; column += 7) {
                const Rgb c = picture.at(column, row);
                colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
            }
        }
        EXPECT_GE(colours.size(), 4u);
    }
    {
        SCOPED_TRACE("the button fills its rectangle and nothing around it");
        const Rect button = layout.rectOf("Canvas/Button");
        // Nine points, kept away from the edges, show that the red reaches across the whole
        // rectangle and not just its middle.
        for (const float fx : {0.15f, 0.5f, 0.85f}) {
            for (const float fy : {0.2f, 0.5f, 0.8f}) {
                const Vector2 p{button.x + button.width * fx, button.y + button.height * fy};
                EXPECT_TRUE(isRed(picture.atScreenPoint(p)))
                    << "at " << p.x << ", " << p.y << ": " << picture.atScreenPoint(p);
            }
        }
        const Vector2 c = button.center();
        // One point 6 pixels beyond the middle of each edge. A button drawn too large, or shifted
        // far enough, turns one of them red.
        for (const Vector2 outside : {Vector2{button.x - 6, c.y}, Vector2{button.xMax() + 6, c.y},
                                      Vector2{c.x, button.y - 6}, Vector2{c.x, button.yMax() + 6}}) {
            EXPECT_FALSE(isRed(picture.atScreenPoint(outside))) << "at " << outside.x << ", " << outside.y;
        }
    }
    {
        SCOPED_TRACE("the cube is where the camera projects it");
        const Vector2 cube = layout.projected("Cube");
        for (const float dx : {-3.0f, 0.0f, 3.0f}) {
            for (const float dy : {-3.0f, 0.0f, 3.0f}) {
                const Vector2 p{cube.x + dx, cube.y + dy};
                EXPECT_TRUE(isGreen(picture.atScreenPoint(p)))
                    << "at " << p.x << ", " << p.y << ": " << picture.atScreenPoint(p);
            }
        }
        // Guards against a picture flipped left to right: in a 540 wide shot a cube at x = 400
        // must leave x = 140 without green. This needs a cube that stands well off the vertical
        // centre line, or the mirrored point would land on the cube itself.
        const Vector2 mirrored{static_cast<float>(size.width) - cube.x, cube.y};
        EXPECT_FALSE(isGreen(picture.atScreenPoint(mirrored))) << "nothing green on the other side";
    }
    {
        SCOPED_TRACE("the title's letters are drawn inside its rectangle, in its colour");
        const Rect title = layout.rectOf("Canvas/Title");
        int inside = 0;
        int outside = 0;
        for (int row = 0; row < picture.height; ++row) {
            for (int column = 0; column < picture.width; ++column) {
                if (!isYellow(picture.at(column, row))) {
                    continue;
                }
                // Rows count down from the top while rectangles have y going up, so the row is
                // flipped and the pixel's centre taken. In a 960 high picture row 0, column 0
                // becomes (0.5, 959.5) and row 959 gets y = 0.5.
                const Vector2 p{static_cast<float>(column) + 0.5f,
                                static_cast<float>(picture.height - row) - 0.5f};
                (title.contains(p) ? inside : outside) += 1;
            }
        }
        // Letters cover only part of their box, so 5% of its area is enough: a 400 by 50 title
        // needs more than 1000 yellow pixels. Outside it not one is allowed, which means nothing
        // else in the scene may be yellow.
        EXPECT_GT(inside, static_cast<int>(title.width * title.height * 0.05f));
        EXPECT_EQ(outside, 0);
    }
}

// Two portrait sizes and a landscape one, so the layout is checked with either side the longer.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotAtSize,
                         ::testing::Values(Size{540, 960}, Size{720, 1280}, Size{1280, 720}));

TEST_F(ScreenshotTest, ButtonLooksShowHoverPressAndDisabled) {
    constexpr Size size{540, 960};
    const Layout layout(dir.path(), size);
    const Vector2 centre = layout.rectOf("Canvas/Button").center();
    // The shared tail of the pointer commands, spliced into one JSON object per line.
    const std::string at = R"("x": )" + std::to_string(centre.x) + R"(, "y": )" + std::to_string(centre.y);
    struct Look {
        const char* name;
        std::string script;
    };
    // The order matters, as the colours are read back by index below. "pressed" sends a
    // pointer_down with no pointer_up, so the button is still held when the picture is taken.
    const std::vector<Look> looks{
        {"normal", ""},
        {"hovered", R"({"at": 0, "do": "pointer_move", )" + at + "}\n"},
        {"pressed", R"({"at": 0, "do": "pointer_down", )" + at + "}\n"},
        {"disabled",
         R"({"at": 0, "do": "set_field", "object": "Canvas/Button", "component": "Button", "field": "interactable", "value": false})"
         "\n"},
    };
    std::vector<Rgb> seen;
    for (const Look& look : looks) {
        const Result<Picture> shot = shoot(size, look.script);
        ASSERT_TRUE(shot.ok()) << look.name << ": " << shot.error();
        seen.push_back(shot.value().atScreenPoint(centre));
    }
    const Rgb normal = seen[0];
    const Rgb hovered = seen[1];
    const Rgb pressed = seen[2];
    const Rgb disabled = seen[3];
    EXPECT_GT(hovered.r, normal.r) << "hovered " << hovered << " normal " << normal;
    // Pressed must be clearly darker, by more than 15%: with a normal red of 200 it has to come
    // out below 170.
    EXPECT_LT(pressed.r, normal.r * 0.85) << "pressed " << pressed << " normal " << normal;
    EXPECT_LT(std::abs(disabled.r - disabled.g), 40) << "a disabled button is grey: " << disabled;
}

// Compares two pictures of the same scene, one left alone and one after a click on the field, so
// whatever differs comes from the editing.
TEST_F(ScreenshotTest, AFocusedFieldShowsACaretInsideItAfterItsText) {
    constexpr Size size{540, 960};
    const Layout layout(dir.path(), size, "FieldCheck");
    const Rect field = layout.rectOf("Canvas/Field");
    const Result<Picture> idle = shoot(size, "", "FieldCheck");
    ASSERT_TRUE(idle.ok()) << idle.error();
    const Result<Picture> editing = shoot(size,
                                          R"({"at": 0, "do": "pointer_down", "object": "Canvas/Field"}
{"at": 1, "do": "pointer_up", "object": "Canvas/Field"})"
                                          "\n",
                                          "FieldCheck");
    ASSERT_TRUE(editing.ok()) << editing.error();

    int changed = 0;
    int changedOutside = 0;
    // Starts beyond any screen so that the first changed pixel replaces it. With no change at all
    // it stays there, and the count of changed pixels is what fails.
    float leftmost = 1e9f;
    for (int row = 0; row < size.height; ++row) {
        for (int column = 0; column < size.width; ++column) {
            const Rgb a = idle.value().at(column, row);
            const Rgb b = editing.value().at(column, row);
            // Small differences are ignored: 19 on every channel adds up to 57 and is skipped, 20
            // on every channel makes 60 and counts.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) {
                continue;
            }
            const Vector2 p{static_cast<float>(column) + 0.5f, static_cast<float>(size.height - row) - 0.5f};
            ++changed;
            changedOutside += field.contains(p) ? 0 : 1;
            leftmost = std::min(leftmost, p.x);
        }
    }
    EXPECT_GT(changed, 30) << "a caret appears while the field is edited";
    EXPECT_EQ(changedOutside, 0) << "and only inside the field";
    EXPECT_GT(leftmost, field.x + 60.0f) << "after the text, not at the field's left edge";
}

} // namespace
} // namespace orbit::test
