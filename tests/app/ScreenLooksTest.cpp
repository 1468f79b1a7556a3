// Pictures of the shipped screens where their look says something: the settings switches light the side
// in force, and the leaderboard says when it cannot be reached, cuts long names short of the scores and
// picks out the player's own entry (drawn from a loopback server's answers). The same script also plays in
// an engine of the test's own, which says where things are.

#include "GameShot.h"
#include "fakes/script/ServiceActions.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "services/LoopbackHttpServer.h"
#include "support/EngineFixture.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orbit::test {
namespace {

constexpr Vector2 kScreen{540, 960};

bool isLitGreen(Rgb c) {
    return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 40;
}
bool isLitRed(Rgb c) {
    return c.r > 170 && c.r > c.g + 80 && c.r > c.b + 80;
}
bool isDark(Rgb c) {
    return c.r < 90 && c.g < 90 && c.b < 110;
}
bool isLight(Rgb c) {
    return c.r > 150 && c.g > 150 && c.b > 150;
}
bool isGold(Rgb c) {
    return c.r > 180 && c.g > 150 && c.b < 110;
}
bool isDimFace(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 100;
}
bool isOwnEntryGreen(Rgb c) {
    return c.g > 150 && c.g > c.r + 50 && c.g > c.b + 30;
}

/// A shipped scene played by the test's own engine with the same script the picture is taken with.
class ScriptedScreen {
public:
    ScriptedScreen(const std::string& scene, const std::string& script)
        : engine_(makeTestEngine()), runner_(*engine_) {
        addServiceActions(runner_);
        ScreenSize::of(*engine_)->set(kScreen);
        EXPECT_TRUE(runner_.loadScript(script).ok());
        const Status status = engine_->scenes().loadNow(scene);
        EXPECT_TRUE(status.ok()) << status.error();
    }
    void frames(std::uint64_t count) { ASSERT_TRUE(runner_.run(count).ok()); }
    Rect rectOf(std::string_view path) {
        GameObject* object = engine_->scene().findObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? uiScreenRect(*object) : Rect{};
    }
    /// Where the main camera puts a point at `offset` from an object's position, in screen pixels.
    Vector2 projected(std::string_view path, Vector3 offset = {}) {
        GameObject* object = engine_->scene().findObject(path);
        EXPECT_NE(object, nullptr) << path;
        const Vector3 world = (object != nullptr ? object->transform().position() : Vector3{}) + offset;
        const Vector3 p = Camera::main(engine_->scene())->worldToScreenPoint(world, kScreen);
        return {p.x, p.y};
    }
    std::string textOf(std::string_view path) {
        GameObject* object = engine_->scene().findObject(path);
        const Text* text = object != nullptr ? object->getComponent<Text>() : nullptr;
        return text != nullptr ? text->text : "";
    }

private:
    std::unique_ptr<Engine> engine_;
    HeadlessRunner runner_;
};

/// Pixels of `picture` in `rect` (engine screen points) that `match`.
int countIn(const Picture& picture, const Rect& rect, bool (*match)(Rgb)) {
    int found = 0;
    for (float y = rect.y + 0.5f; y < rect.yMax(); y += 1.0f) {
        for (float x = rect.x + 0.5f; x < rect.xMax(); x += 1.0f) {
            found += match(picture.atScreenPoint({x, y})) ? 1 : 0;
        }
    }
    return found;
}

class ScreenLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canTakePictures()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
    }
    Result<Picture> shoot(const std::string& scene, const std::string& script, std::uint64_t frames,
                          const std::vector<std::string>& more = {}) {
        dir.write("script.jsonl", script);
        std::vector<std::string> arguments{
            "--scene", scene,     "--frames", std::to_string(frames),
            "--size",  "540x960", "--script", (dir.path() / "script.jsonl").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return takePicture(arguments);
    }
    TempDir dir;
};

TEST_F(ScreenLooksTest, SettingsSwitchesLightTheSideInForce) {
    struct Case {
        const char* label;
        std::string prefs;
        bool soundOn;
    };
    const Case cases[] = {
        {"new player: sound on", "", true},
        {"sound switched off",
         R"({"at": 0, "do": "set_pref", "key": "SoundOnSetting", "float": 1})"
         "\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script =
            c.prefs + R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/SettingsButton"})" + "\n";
        constexpr std::uint64_t kFrames = 6;
        ScriptedScreen screen("Main", script);
        screen.frames(kFrames);
        const Result<Picture> shot = shoot("Main", script, kFrames);
        ASSERT_TRUE(shot.ok()) << shot.error();
        const Rect on = screen.rectOf("Canvas/Menu/SettingsMenu/SoundON");
        const Rect off = screen.rectOf("Canvas/Menu/SettingsMenu/SoundOFF");
        const float area = on.width * on.height;
        const int onLit = countIn(shot.value(), on, isLitGreen);
        const int offLit = countIn(shot.value(), off, isLitRed);
        const int onDark = countIn(shot.value(), on, isDark);
        const int offDark = countIn(shot.value(), off, isDark);
        if (c.soundOn) {
            EXPECT_GT(static_cast<float>(onLit), area * 0.5f) << "ON is lit";
            EXPECT_GT(static_cast<float>(offDark), area * 0.5f) << "OFF is dark";
        } else {
            EXPECT_GT(static_cast<float>(offLit), area * 0.5f) << "OFF is lit";
            EXPECT_GT(static_cast<float>(onDark), area * 0.5f) << "ON is dark";
        }
    }
}

TEST_F(ScreenLooksTest, AnUnaffordableBuyButtonIsDimAndAnAffordableOneGold) {
    struct Case {
        float balance;
        bool lit;
    };
    for (const Case& c : {Case{19, false}, Case{20, true}}) { // Stinger costs 20
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        const std::string script =
            R"({"at": 0, "do": "set_pref", "key": "Crystal", "float": )" + std::to_string(c.balance) + "}\n" +
            R"({"at": 2, "do": "call", "component": "sMenu", "method": "StingerClick"})" + "\n";
        constexpr std::uint64_t kFrames = 60;
        ScriptedScreen screen("RocketShop", script);
        screen.frames(kFrames);
        const Result<Picture> shot = shoot("RocketShop", script, kFrames);
        ASSERT_TRUE(shot.ok()) << shot.error();
        // Points on the face left of the caption, and near its corners.
        for (const Vector3 offset :
             {Vector3{-1.0f, 0.25f, -0.15f}, Vector3{-1.0f, -0.25f, -0.15f}, Vector3{1.05f, 0.3f, -0.15f}}) {
            const Vector2 at = screen.projected("Buttons/BuyButtonStinger", offset);
            const Rgb colour = shot.value().atScreenPoint(at);
            EXPECT_TRUE(c.lit ? isGold(colour) : isDimFace(colour))
                << "at " << at.x << ", " << at.y << ": " << colour;
        }
    }
}

TEST_F(ScreenLooksTest, AnUnreachableLeaderboardSaysSo) {
    const std::string script = R"({"at": 2, "do": "backend", "request": "session", "error": "offline"}
{"at": 4, "do": "backend", "request": "list", "error": "offline"})"
                               "\n";
    constexpr std::uint64_t kFrames = 10;
    ScriptedScreen screen("Leaderboard", script);
    screen.frames(kFrames);
    EXPECT_EQ(screen.textOf("Canvas/Board/Status"), "CAN'T REACH THE LEADERBOARD");
    // A picture run reaches no server: its backend answers "offline" by itself.
    const Result<Picture> shot = shoot("Leaderboard", "", kFrames);
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_GT(countIn(shot.value(), screen.rectOf("Canvas/Board/Status"), isLight), 300)
        << "the line is written on the board";
}

TEST_F(ScreenLooksTest, LongNamesStopShortOfTheScoresAndTheOwnEntryStandsOut) {
    const std::string session = R"({"player_id": 7, "token": "picture-token", "public_uid": "p7"})";
    const std::string list =
        R"({"entries": [)"
        R"({"rank": 1, "score": 999, "name": "WWWWWWWWWWWWWWWWWWWW", "player_id": 3, "member_id": "3"},)"
        R"({"rank": 2, "score": 50, "name": "Me", "player_id": 7, "member_id": "7"}]})";
    const std::string script = R"({"at": 2, "do": "backend", "request": "session", "player_id": 7}
{"at": 4, "do": "backend", "request": "list", )" +
                               list.substr(1) + "\n";
    constexpr std::uint64_t kFrames = 10;
    ScriptedScreen screen("Leaderboard", script);
    screen.frames(kFrames);
    ASSERT_EQ(screen.textOf("Canvas/Board/OwnName"), "\n2. Me\n");

    // The picture run plays the desktop game against a server of the test's own with the same answers.
    // Its answers come in real time while the frames are counted, so the run plays on long enough for
    // both to have arrived on loopback.
    LoopbackHttpServer server;
    server.route("/v1/session", {200, session});
    server.route("/v1/leaderboards/9904/top?count=10", {200, list});
    const Result<Picture> shot = shoot("Leaderboard", "", 120, {"--server", server.url("")});
    ASSERT_TRUE(shot.ok()) << shot.error();
    const Picture& picture = shot.value();
    const std::vector<std::string> asked = server.requestLines();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "GET /v1/leaderboards/9904/top?count=10 HTTP/1.1"),
              asked.end());

    const Rect names = screen.rectOf("Canvas/Board/Names");
    const Rect scores = screen.rectOf("Canvas/Board/Scores");
    // The band of the first line, between the end of the names column and the start of the scores.
    const float lineHeight =
        56.0f * 0.5f * 1.17f; // the font size on a 540-pixel-wide screen, times its line skip
    const Rect firstLine{names.x, names.yMax() - lineHeight, names.width, lineHeight};
    const Rect gap{names.xMax() + 2, firstLine.y, std::max(0.0f, scores.xMax() - 60 - names.xMax()),
                   firstLine.height};
    EXPECT_GT(countIn(picture, firstLine, isLight), 200) << "the long name is there";
    EXPECT_EQ(countIn(picture, gap, isLight), 0) << "and cut before it meets the score";
    EXPECT_GT(countIn(picture, Rect{names.x, names.yMax() - 2 * lineHeight, names.width, lineHeight},
                      isOwnEntryGreen),
              100)
        << "the player's own line is drawn in the highlight colour";
}

TEST_F(ScreenLooksTest, NamesInScriptsTheGamesFontLacksAreDrawnInTheFallbackFont) {
    // Two Japanese names: drawn as the missing-glyph boxes they would look alike; in the fallback font
    // their strokes differ.
    const auto shootName = [this](const std::string& name) {
        const std::string list = R"({"entries": [{"rank": 1, "score": 80, "name": ")" + name +
                                 R"(", "player_id": 3, "member_id": "3"}]})";
        LoopbackHttpServer server;
        server.route("/v1/session", {200, R"({"player_id": 7, "token": "t", "public_uid": "p7"})"});
        server.route("/v1/leaderboards/9904/top?count=10", {200, list});
        return shoot("Leaderboard", "", 120, {"--server", server.url("")});
    };
    const Result<Picture> first = shootName("\u3042\u3044\u3046");  // a, i, u
    const Result<Picture> second = shootName("\u304b\u304d\u304f"); // ka, ki, ku
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    ScriptedScreen screen("Leaderboard", "");
    screen.frames(2);
    const Rect names = screen.rectOf("Canvas/Board/Names");
    const float lineHeight = 56.0f * 0.5f * 1.17f;
    const Rect firstLine{names.x, names.yMax() - lineHeight, names.width, lineHeight};
    int differing = 0;
    int lit = 0;
    for (float y = firstLine.y + 0.5f; y < firstLine.yMax(); y += 1.0f) {
        for (float x = firstLine.x + 0.5f; x < firstLine.xMax(); x += 1.0f) {
            const Rgb a = first.value().atScreenPoint({x, y});
            const Rgb b = second.value().atScreenPoint({x, y});
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120 ? 1 : 0;
            lit += isLight(a) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 200) << "the name is drawn";
    EXPECT_GT(differing, 150) << "each character in its own shape, not a box";
}

} // namespace
} // namespace orbit::test
