/*
 * Hands the address to SDL and logs a nonzero result with SDL's error text.
 */
#include "services/SdlUrlOpener.h"

#include "platform/Log.h"

#include <SDL.h>

namespace orbit {

void SdlUrlOpener::open(std::string url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_.warning("cannot open " + url + ": " + SDL_GetError());
    }
}

} // namespace orbit
