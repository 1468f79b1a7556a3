// orbitsling in a browser page: waits for the browser's storage to be read, starts the game and hands
// its frames to the browser's frame callback. The page reads the game through the functions below
// (window.orbitsling, see page/page.js).

#include "app/web/WebApp.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <memory>
#include <string>

extern "C" {
void orbit_storage_open(const char* folder, int* state);
char* orbit_storage_error();
void orbit_page_failed(const char* text);
void orbit_page_mark(const char* name);
}

namespace {

/// The game, once started. The browser calls back into plain functions, so they reach it through here.
std::unique_ptr<orbit::web::WebApp> game;
/// The storage's state, written by the page: 0 while it is read, 1 read, 2 failed.
int storageState = 0;
/// The latest state text handed to the page, kept until the next call.
std::string stateText;

void runFrame() {
    game->frame();
}

void waitForStorage() {
    if (storageState == 0) {
        return;
    }
    emscripten_cancel_main_loop();
    orbit_page_mark("storage-read");
    std::string why;
    if (storageState != 1) {
        const std::unique_ptr<char, decltype(&std::free)> error(orbit_storage_error(), &std::free);
        why = error ? error.get() : "unknown error";
    }
    orbit::Result<std::unique_ptr<orbit::web::WebApp>> started =
        orbit::web::WebApp::create(storageState == 1, why);
    if (!started) {
        const std::string text = "orbitsling: " + started.error();
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "%s", text.c_str());
        orbit_page_failed(text.c_str());
        return;
    }
    game = std::move(started.value());
    orbit_page_mark("started");
    emscripten_set_main_loop(runFrame, 0, 0);
}

} // namespace

extern "C" {

/// The state dump as JSON text (empty before the game has started); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orbitsling_state() {
    stateText = game ? game->state() : std::string();
    return stateText.c_str();
}

/// Frames run so far.
EMSCRIPTEN_KEEPALIVE double orbitsling_frames() {
    return game ? static_cast<double>(game->frames()) : 0.0;
}

/// The page is being hidden: saves now.
EMSCRIPTEN_KEEPALIVE void orbitsling_page_hidden() {
    if (game) {
        game->pageHidden();
    }
}
}

extern "C" {
/// Text the player typed on the page's keyboard input, UTF-8.
EMSCRIPTEN_KEEPALIVE void orbitsling_keyboard_text(const char* utf8) {
    if (game && utf8 != nullptr) {
        game->keyboardText(utf8);
    }
}

/// A key of the page's keyboard input: 1 backspace, 2 return.
EMSCRIPTEN_KEEPALIVE void orbitsling_keyboard_key(int key) {
    if (game && (key == 1 || key == 2)) {
        game->keyboardKey(key == 1 ? "backspace" : "return");
    }
}

/// The page's keyboard input lost the focus.
EMSCRIPTEN_KEEPALIVE void orbitsling_keyboard_closed() {
    if (game) {
        game->keyboardClosed();
    }
}
}

int main() {
    orbit_page_mark("main");
    orbit_storage_open(orbit::web::kSaveFolder, &storageState);
    emscripten_set_main_loop(waitForStorage, 0, 0);
    return 0;
}
