// The services of the desktop game's screenshot and benchmark runs, on the shipped scene "Main": whatever the
// player's menu asks of the world outside is answered "offline" or written to the log, and nothing is left
// waiting for an answer that never comes.

#include "app/desktop/DesktopServices.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace orbit::test {
namespace {

class PictureRunServicesTest : public ::testing::Test {
protected:
    PictureRunServicesTest() : engine_(makeTestEngine()), runner_(*engine_) {
        desktop::installPictureRunServices(*engine_);
    }

    bool logged(const std::string& text) const {
        const auto& lines = engine_->log().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogLine& line) { return line.text == text; });
    }
    void run(const std::string& script, std::uint64_t frames) {
        ASSERT_TRUE(runner_.loadScript(script).ok());
        const Status status = runner_.run(frames);
        ASSERT_TRUE(status.ok()) << status.error();
    }

    std::unique_ptr<Engine> engine_;
    HeadlessRunner runner_;
};

TEST_F(PictureRunServicesTest, TheMenuPlaysOfflineAndALinkOpensNothing) {
    ASSERT_TRUE(engine_->scenes().loadNow("Main").ok());
    run(R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/SocialButton"}
{"at": 2, "do": "click", "object": "Canvas/Menu/SocialMenu/Website"})"
        "\n",
        4);

    // The guest session the menu asks for at start fails at once instead of waiting for ever.
    EXPECT_TRUE(logged("Could not start session"));
    EXPECT_TRUE(logged("url: not opened in this run: https://orbitsling.example/"));
    EXPECT_EQ(Services::of(*engine_).queue().size(), 0u);
}

} // namespace
} // namespace orbit::test
