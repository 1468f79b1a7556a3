// The house advert's layout and presses, and the flat picture of a mesh it shows, without a window.

#include "app/client/AdvertLayout.h"

#include "app/client/ItemSilhouette.h"
#include "platform/render/MeshShapes.h"

#include <gtest/gtest.h>

namespace orbit::client {
namespace {

// A window size in pixels, the parameter of the layout tests.
struct Screen {
    float width;
    float height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Screen's namespace;
// failures then name the size as 540x960.
void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

class AdvertLayoutAtSize : public ::testing::TestWithParam<Screen> {};

// Checks the layout by its relations rather than by fixed coordinates, so the same expectations
// hold for every screen shape.
TEST_P(AdvertLayoutAtSize, EveryPartIsOnScreenAndTheButtonsKeepClearOfTheItem) {
    const Screen s = GetParam();
    const AdvertLayout layout = layoutAdvert(s.width, s.height);
    const Rect screen{0, 0, s.width, s.height};
    for (const Rect& part : {layout.item, layout.countdown, layout.skip}) {
        // The far edges are compared with <=, so a part may end flush with the screen's edge.
        EXPECT_TRUE(screen.contains(part.min()) && part.xMax() <= s.width && part.yMax() <= s.height);
    }
    for (const Vector2 centre : {layout.title, layout.tagline, layout.hint, layout.adTag, layout.testTag}) {
        EXPECT_TRUE(screen.contains(centre)) << centre.x << ", " << centre.y;
    }
    // y grows upwards here: a smaller y is lower on the screen, so the title's centre lies below
    // the item's bottom edge and the countdown starts above its top.
    EXPECT_LT(layout.title.y, layout.item.y) << "the name sits under the item";
    EXPECT_LT(layout.skip.yMax(), layout.hint.y);
    EXPECT_GT(layout.countdown.y, layout.item.yMax());
}

// The countdown and skip areas each act in one phase only; in the other phase a press there counts
// as a visit, like a press on the item.
TEST_P(AdvertLayoutAtSize, APressClosesOnlyOnceTheCountdownIsOverSkipsOnlyWhileItRunsAndElseVisits) {
    const Screen s = GetParam();
    const AdvertLayout layout = layoutAdvert(s.width, s.height);
    struct Case {
        Vector2 point;
        bool countdownOver;
        AdvertPress expected;
    };
    // Each point is tried in both phases, so a swapped or ignored countdownOver fails at least one
    // row.
    const std::vector<Case> cases{
        {layout.countdown.center(), true, AdvertPress::Close},
        {layout.countdown.center(), false, AdvertPress::Visit},
        {layout.skip.center(), false, AdvertPress::Skip},
        {layout.skip.center(), true, AdvertPress::Visit},
        {layout.item.center(), false, AdvertPress::Visit},
        {layout.item.center(), true, AdvertPress::Visit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(advertPressAt(layout, c.point, c.countdownOver), c.expected)
            << "at " << c.point.x << ", " << c.point.y << (c.countdownOver ? " after" : " during")
            << " the countdown";
    }
}

// A portrait, a landscape and a small square screen, so that both width and height get to be the
// tight side.
INSTANTIATE_TEST_SUITE_P(Screens, AdvertLayoutAtSize,
                         ::testing::Values(Screen{540, 960}, Screen{1280, 720}, Screen{320, 320}));

TEST(ItemSilhouette, FillsItsBoxWithTheMeshKeepingItsProportionsAndTintsItByTheLight) {
    const Mesh cube = MeshShapes::box();
    const Rect box{100, 200, 80, 40};
    // The scale {2, 1, 1} makes the cube twice as wide as high, the same 2:1 ratio as the 80x40
    // box. The fitted picture therefore touches all four sides: x from 100 to 180 and y from 200
    // to 240.
    const std::vector<TexturedVertex> triangles =
        silhouetteTriangles({{&cube, {2, 1, 1}, Quaternion(), Color(1, 0, 0, 1)}}, Quaternion(), box);
    ASSERT_EQ(triangles.size(), cube.allTriangles().size());
    // The extremes start far outside the box, so the first vertex replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const TexturedVertex& v : triangles) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        // The item is pure red: shading may darken red but must leave it above 0.3, and green has
        // to stay exactly 0.
        EXPECT_GT(v.color.r, 0.3f);
        EXPECT_EQ(v.color.g, 0.0f);
    }
    EXPECT_FLOAT_EQ(minX, 100);
    EXPECT_FLOAT_EQ(maxX, 180) << "a 2:1 block fills an 80x40 box";
    EXPECT_FLOAT_EQ(minY, 200);
    EXPECT_FLOAT_EQ(maxY, 240);
    // An item with a null mesh must yield no triangles.
    EXPECT_TRUE(silhouetteTriangles({{nullptr}}, Quaternion(), box).empty());
}

} // namespace
} // namespace orbit::client
