// Every screen the menu generators write loads and plays without a complaint on the log: no field a
// component lacks, no reference left unset, no key or price a button cannot use.

#include "shop/GameScenes.h"

namespace orbit::test {
namespace {

class GeneratedScenesTest : public GameScenes {};

TEST_F(GeneratedScenesTest, EveryScreenPlaysWithoutWarningsOrErrors) {
    for (const char* name : {"Main", "RocketShop", "PlanetShop", "Leaderboard", "HapticFB", "HapticTest"}) {
        SCOPED_TRACE(name);
        freshInstall();
        load(name);
        play(1.0f);
        for (const LogLine& line : engine().log().lines()) {
            EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        }
        EXPECT_EQ(engine().scenes().activeSceneName(), name);
    }
}

} // namespace
} // namespace orbit::test
