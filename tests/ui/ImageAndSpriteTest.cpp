// Images keep their fill amount within 0..1 whichever way it is set; scene files name sprites, fill
// methods, alignments and light types, and a name outside the list is a load error naming the field; the
// sprite library draws every name it lists.

#include "UiTestSupport.h"
#include "platform/render/Light.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace orbit::test {
namespace {

// Checks the range of an image's fill amount, the names that scene files use for values, and the
// pixels of the built-in sprites. One table of fill cases drives both the direct setter and the
// JSON field path, so the two have to clamp alike. The scene tests go through the loader and then
// read values back through the reflected fields. The sprite tests need no engine or scene and look
// at raw RGBA bytes through alphaAt.
struct FillCase {
    float given;
    float kept;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// NaN is the case that a plain clamp misses: it compares false with both bounds and would pass
// through unchanged, yet it has to end as 0. The kept values are exact in binary, so the tests can
// compare them with EXPECT_EQ.
const FillCase kFillCases[] = {
    {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f},  {-0.5f, 0.0f},
    {1.5f, 1.0f},   {kInf, 1.0f}, {-kInf, 0.0f}, {std::nanf(""), 0.0f},
};

TEST(ImageFill, TheSetterKeepsTheAmountWithinZeroAndOne) {
    Image image;
    EXPECT_EQ(image.fillAmount(), 1.0f) << "a new image is full";
    for (const FillCase& c : kFillCases) {
        image.setFillAmount(c.given);
        EXPECT_EQ(image.fillAmount(), c.kept) << "given " << c.given;
    }
}

class ImageSceneTest : public ::testing::Test, protected UiFixture {};

TEST_F(ImageSceneTest, SceneFilesAndScriptsClampTheAmountToo) {
    loadScene(R"({"objects": [{"name": "Bar", "components": [
        {"type": "Image", "fillMethod": "Radial360", "fillAmount": 3.5, "sprite": "Circle"}]}]})");
    Image& bar = component<Image>("Bar");
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_EQ(bar.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(bar.sprite.name(), "Circle");
    for (const FillCase& c : kFillCases) {
        if (std::isfinite(c.given)) { // JSON has no infinities or NaN
            // A number out of range is clamped and still counts as success: -0.5 returns ok and
            // leaves 0. Only a value of the wrong type, such as the string below, is refused.
            ASSERT_TRUE(setFieldFromJson(engine(), bar, "fillAmount", c.given).ok());
            EXPECT_EQ(bar.fillAmount(), c.kept) << "given " << c.given;
        }
    }
    EXPECT_FALSE(setFieldFromJson(engine(), bar, "fillAmount", "full").ok());
}

struct BadValue {
    std::string component; ///< one component object, as written in the scene file
    std::string field;
    std::string fragment; ///< part of the error
};

TEST_F(ImageSceneTest, NamesOutsideTheListAreLoadErrorsThatNameTheFieldAndTheChoices) {
    const BadValue cases[] = {
        {R"({"type": "Image", "sprite": "Sun"})", "sprite",
         "unknown sprite \"Sun\": must be one of \"White\""},
        {R"({"type": "Image", "sprite": 3})", "sprite", "must be a sprite name"},
        {R"({"type": "Image", "fillMethod": "Vertical"})", "fillMethod", "\"Horizontal\" or \"Radial360\""},
        {R"({"type": "Image", "fillAmount": "half"})", "fillAmount", "must be a number"},
        {R"({"type": "Text", "alignment": "Centre"})", "alignment", "MiddleCenter"},
        {R"({"type": "Light", "lightType": "Spot"})", "lightType", "\"Directional\" or \"Point\""},
        {R"({"type": "Canvas", "scaleMode": "Stretch"})", "scaleMode",
         "\"Expand\" or \"MatchWidthOrHeight\""},
    };
    for (const BadValue& c : cases) {
        // The component text is pasted in unchanged, so each case must be a complete JSON object.
        // The object is always called Thing, which the error has to mention along with the source
        // name passed to buildText.
        const std::string text = R"({"objects": [{"name": "Thing", "components": [)" + c.component + "]}]}";
        Result<BuiltScene> built = SceneLoader(engine()).buildText(text, "bad.json");
        ASSERT_FALSE(built.ok()) << c.component;
        EXPECT_NE(built.error().find("bad.json"), std::string::npos) << built.error();
        EXPECT_NE(built.error().find("Thing"), std::string::npos) << built.error();
        EXPECT_NE(built.error().find(c.field), std::string::npos) << built.error();
        EXPECT_NE(built.error().find(c.fragment), std::string::npos) << built.error();
    }
}

TEST_F(ImageSceneTest, NamedValuesReadBackByNameInTheDump) {
    loadScene(R"({"objects": [{"name": "Thing", "components": [
        {"type": "Image", "sprite": "Star", "fillMethod": "Horizontal"},
        {"type": "Text", "alignment": "LowerRight"},
        {"type": "Light", "lightType": "Point"}]}]})");
    // Reads a field as the dump would: finds it by name on the component's runtime type, takes its
    // address in this instance and converts that to JSON. The parameter has to be a Behaviour&,
    // because Light has a data member named type that hides the type() method. The field name must
    // exist, since the lookup result is dereferenced straight away.
    auto valueOf = [&](Behaviour& component, const char* field) {
        nlohmann::json out;
        const FieldInfo* info = component.type()->findField(field);
        fieldToJson(*info, info->address(component), out);
        return out;
    };
    EXPECT_EQ(valueOf(component<Image>("Thing"), "sprite"), "Star");
    EXPECT_EQ(valueOf(component<Image>("Thing"), "fillMethod"), "Horizontal");
    // The scene does not give a fill amount, so this is the default of a new image.
    EXPECT_EQ(valueOf(component<Image>("Thing"), "fillAmount"), 1.0);
    EXPECT_EQ(valueOf(component<Text>("Thing"), "alignment"), "LowerRight");
    EXPECT_EQ(valueOf(component<Light>("Thing"), "lightType"), "Point");
    EXPECT_EQ(component<Light>("Thing").type, LightType::Point);
    component<Image>("Thing").sprite = Sprite();
    EXPECT_TRUE(valueOf(component<Image>("Thing"), "sprite").is_null()) << "no sprite dumps as null";
}

// Returns the fourth byte of an RGBA pixel in a buffer stored row by row. With width 64, column 16
// and row 8 the index is (8 * 64 + 16) * 4 + 3 = 2115. Nothing is range-checked, so callers must
// keep column below width and row below the height.
std::uint8_t alphaAt(const std::vector<std::uint8_t>& rgba, int width, int column, int row) {
    return rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)) *
                    4 +
                3];
}

TEST(SpriteLibrary, EveryNameDrawsAPictureCoveredInTheMiddle) {
    // With an empty list the loop over the names below would pass without checking a single
    // picture.
    ASSERT_FALSE(SpriteLibrary::names().empty());
    for (const char* required :
         {"UISprite", "Circle", "Star", "Crystal", "Coin", "Arrow", "Knob", "Background", "White"}) {
        EXPECT_TRUE(SpriteLibrary::has(required)) << required;
    }
    for (std::string_view name : SpriteLibrary::names()) {
        Result<std::vector<std::uint8_t>> pixels = SpriteLibrary::pixels(name, 64, 32);
        ASSERT_TRUE(pixels.ok()) << name;
        // 64 * 32 * 4 is 8192 bytes. The check has to stop the test on failure, because alphaAt
        // would otherwise read past the end of a short buffer.
        ASSERT_EQ(pixels.value().size(), 64u * 32u * 4u) << name;
        const auto& rgba = pixels.value();
        // Every picture but the cross and tick covers its centre; those cover somewhere near the middle.
        int covered = 0;
        // Rows 8..23 and columns 16..47 are the middle half in each direction, 512 pixels in all.
        // One pixel that is more than half opaque is enough.
        for (int row = 8; row < 24; ++row) {
            for (int column = 16; column < 48; ++column) {
                covered += alphaAt(rgba, 64, column, row) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(covered, 0) << name;
    }
}

TEST(SpriteLibrary, RoundShapesLeaveTheCornersClearAndRowsRunFromTheTop) {
    const auto circle = SpriteLibrary::pixels("Circle", 32, 32);
    ASSERT_TRUE(circle.ok());
    EXPECT_EQ(alphaAt(circle.value(), 32, 0, 0), 0);
    EXPECT_EQ(alphaAt(circle.value(), 32, 16, 16), 255);
    // Some coverage is enough here, since a pixel on the rim may be only partly inside the disc.
    EXPECT_GT(alphaAt(circle.value(), 32, 16, 0), 0) << "the disc touches the top edge";

    // The star points up: its top row centre is covered and its bottom row centre (between two points) is
    // not.
    const auto star = SpriteLibrary::pixels("Star", 64, 64);
    ASSERT_TRUE(star.ok());
    EXPECT_GT(alphaAt(star.value(), 64, 32, 1), 0);
    // Rows 1 and 62 are equally far from the top and bottom of a 64-pixel picture, so if rows ran
    // from the bottom the two star checks would swap results and both fail.
    EXPECT_EQ(alphaAt(star.value(), 64, 32, 62), 0);
}

TEST(SpriteLibrary, UnknownNamesAndBadSizesAreErrors) {
    struct Bad {
        const char* name;
        int width;
        int height;
        const char* fragment;
    };
    // Each case has a single fault, either the name or one dimension, so the expected message does
    // not depend on which is checked first. The first shows that names are case-sensitive, and the
    // last is one pixel over the limit.
    const Bad cases[] = {
        {"circle", 16, 16, "unknown sprite \"circle\""},
        {"", 16, 16, "unknown sprite"},
        {"Circle", 0, 16, "size 0x16"},
        {"Circle", 16, -3, "size 16x-3"},
        {"Circle", SpriteLibrary::kMaxSize + 1, 16, "must be 1..4096"},
    };
    for (const Bad& c : cases) {
        const auto result = SpriteLibrary::pixels(c.name, c.width, c.height);
        ASSERT_FALSE(result.ok()) << c.name << " " << c.width << "x" << c.height;
        EXPECT_NE(result.error().find(c.fragment), std::string::npos) << result.error();
    }
}

} // namespace
} // namespace orbit::test
