// orbitsling: the game in a window, with sound; also takes pictures and times frames (see DesktopOptions).

#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"

#include <SDL.h>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace orbit::desktop;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kDesktopUsage;
            return 0;
        }
    }
    orbit::Result<DesktopOptions> options = parseDesktopOptions(args);
    if (!options) {
        std::cerr << "orbitsling: " << options.error() << "\n" << kDesktopUsage;
        return 2;
    }
    orbit::Result<std::unique_ptr<DesktopApp>> app = DesktopApp::create(options.value());
    if (!app) {
        std::cerr << "orbitsling: " << app.error() << "\n";
        // A player who started the game from a menu never sees the console; pictures and timing runs are
        // started by scripts, which read the console and must not wait on a box nobody closes.
        if (options.value().mode == RunMode::Play) {
            const std::string message = "The game cannot start:\n" + app.error();
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Orbitsling", message.c_str(), nullptr);
        }
        return 1;
    }
    return app.value()->run();
}
