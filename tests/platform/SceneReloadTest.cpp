// Scene files stay parsed between loads; a file changed on disk since (the scene itself, or a file it
// includes) must be read again at its next load, and a file broken since must fail that load and leave
// the running scene alone.

#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

std::string sceneWith(const std::string& objectName) {
    return R"({"include": ["templates/Parts.json"], "objects": [{"name": ")" + objectName + R"("}]})";
}

std::string partsWith(const std::string& templateName) {
    return R"({"templates": [{"name": ")" + templateName + R"("}]})";
}

TEST(SceneReloadTest, FilesChangedSinceTheLastLoadAreReadAgain) {
    EngineFixture fixture;
    fixture.dir().write("scenes/templates/Parts.json", partsWith("Part"));
    fixture.load("Level", sceneWith("First"));
    ASSERT_NE(fixture.scene().findObject("First"), nullptr);
    ASSERT_NE(fixture.scene().findTemplate("Part"), nullptr);

    ASSERT_TRUE(fixture.engine().scenes().loadNow("Level"));
    EXPECT_NE(fixture.scene().findObject("First"), nullptr);

    fixture.addScene("Level", sceneWith("SecondName"));
    fixture.dir().write("scenes/templates/Parts.json", partsWith("OtherPart"));
    ASSERT_TRUE(fixture.engine().scenes().loadNow("Level"));
    EXPECT_EQ(fixture.scene().findObject("First"), nullptr);
    EXPECT_NE(fixture.scene().findObject("SecondName"), nullptr);
    EXPECT_EQ(fixture.scene().findTemplate("Part"), nullptr);
    EXPECT_NE(fixture.scene().findTemplate("OtherPart"), nullptr);

    fixture.addScene("Level", R"({"objects": [)");
    EXPECT_FALSE(fixture.engine().scenes().loadNow("Level"));
    EXPECT_NE(fixture.scene().findObject("SecondName"), nullptr);
}

} // namespace
} // namespace orbit::test
