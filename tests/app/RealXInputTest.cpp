// A real click from the X server, as quick as a mouse can make it: xdotool presses and releases the button
// at once, so both reach SDL (and the bridge) before the same frame. The press must show in one frame and
// the release in the next, at the pixel where the click happened. Runs where there is a display and
// xdotool (the suite runs it under xvfb-run); elsewhere it is skipped.

#include "app/client/SdlInputBridge.h"
#include "platform/input/Input.h"
#include "platform/ui/UiState.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace orbit::client {
namespace {

struct SdlVideo {
    SdlVideo() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok = false;
};

TEST(RealXInput, AQuickClickShowsItsPressAndItsReleaseInTwoFrames) {
    if (std::getenv("DISPLAY") == nullptr || std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "needs an X display and xdotool";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SdlVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("input", 0, 0, 400, 300, SDL_WINDOW_SHOWN), &SDL_DestroyWindow);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_RaiseWindow(window.get());
    for (int i = 0; i < 20; ++i) { // let the window map before the click is aimed at it
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    test::EngineFixture world;
    Input& input = *Input::of(world.engine());
    SdlInputBridge bridge(input, *UiState::of(world.engine()));
    bridge.setWindowSize({400, 300}, {400, 300});

    ASSERT_EQ(std::system("xdotool mousemove --sync 100 50 click 1"), 0);
    int buttonEvents = 0;
    for (int tries = 0; tries < 200 && buttonEvents < 2; ++tries) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            bridge.handle(event);
            buttonEvents += event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ? 1 : 0;
        }
        SDL_Delay(5);
    }
    ASSERT_EQ(buttonEvents, 2) << "the X server delivered the click";

    // What the next frame reads, then the one after it.
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_FALSE(input.getMouseButtonUp(0));
    world.frames(1);
    EXPECT_FALSE(input.getMouseButtonDown(0));
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_EQ(input.mousePosition(), (Vector2{100.5f, 249.5f}));
    world.frames(1);
    EXPECT_FALSE(input.getMouseButtonUp(0));
}

} // namespace
} // namespace orbit::client
