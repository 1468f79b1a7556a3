#pragma once
/// Where the full-screen house advert puts its parts on a screen of a given size, and what a press at a
/// point does, worked out without a window so both can be checked in tests. Sizes follow the shorter side
/// of the screen, so the advert looks the same in portrait and landscape.

#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

namespace orbit::client {

struct AdvertLayout {
    Rect screen;     ///< the whole screen: the advert covers it
    Rect item;       ///< the square the rocket or planet turns in
    Vector2 title;   ///< centre of the item's name
    Vector2 tagline; ///< centre of the line under it
    Vector2 hint;    ///< centre of the "tap to visit" line
    Vector2 adTag;   ///< centre of the "AD" mark, top left
    Vector2 testTag; ///< centre of the test mark, top middle
    Rect countdown;  ///< the countdown while it runs; the close button afterwards (top right)
    Rect skip;       ///< the skip button while the countdown runs (bottom right)
    float unit = 1;  ///< pixels per layout unit (a 540-pixel short side is 1)
};

/// The layout for a screen of `width` x `height` pixels.
AdvertLayout layoutAdvert(float width, float height);

/// What a press on the advert does.
enum class AdvertPress { Visit, Skip, Close };

/// The press at `point` (screen pixels, y up): the close button once the countdown is over, the skip
/// button while it runs, anywhere else visits the game's page.
AdvertPress advertPressAt(const AdvertLayout& layout, Vector2 point, bool countdownOver);

} // namespace orbit::client
