/*
 * Works out the advert's rectangles and text centres from the screen size alone, then judges a
 * press against those same rectangles. With y growing upwards, the corner marks hang from the
 * height and the skip button stands on the bottom margin.
 */
#include "app/client/AdvertLayout.h"

#include <algorithm>

namespace orbit::client {

AdvertLayout layoutAdvert(float width, float height) {
    AdvertLayout layout;
    // The inner max keeps the unit above zero on an empty screen; 1080 x 1920 gives 2.
    const float u = std::max(std::min(width, height), 1.0f) / 540.0f;
    const float margin = 24 * u;
    const float corner = 76 * u;
    const float gap = 16 * u;
    layout.unit = u;
    layout.screen = Rect{0, 0, width, height};
    layout.countdown = Rect{width - margin - corner, height - margin - corner, corner, corner};
    layout.adTag = {margin + 30 * u, layout.countdown.center().y};
    layout.testTag = {width / 2, layout.countdown.center().y};
    layout.skip = Rect{width - margin - 190 * u, margin, 190 * u, 70 * u};

    // The item and its three lines share the band between the corner marks and the skip button, centred
    // in it, the item as large as the band and the screen's width allow.
    const float top = layout.countdown.y - gap;
    const float bottom = layout.skip.yMax() + gap;
    const float titleHeight = 70 * u;
    const float taglineHeight = 46 * u;
    const float hintHeight = 40 * u;
    const float lines = titleHeight + taglineHeight + hintHeight;
    // On 540 x 960 the band runs from 110 to 844 and leaves 562, so the width limit of 378 wins; a
    // band too low for the lines gives 0, not a negative side.
    const float side = std::max(0.0f, std::min(width * 0.7f, top - bottom - lines - gap));
    const float groupTop = (top + bottom) / 2 + (side + gap + lines) / 2;
    layout.item = Rect{(width - side) / 2, groupTop - side, side, side};
    layout.title = {width / 2, layout.item.y - gap - titleHeight / 2};
    layout.tagline = {width / 2, layout.title.y - titleHeight / 2 - taglineHeight / 2};
    layout.hint = {width / 2, layout.tagline.y - taglineHeight / 2 - hintHeight / 2};
    return layout;
}

// A press on the running countdown counts as a visit, as does one where the skip button was.
AdvertPress advertPressAt(const AdvertLayout& layout, Vector2 point, bool countdownOver) {
    if (countdownOver && layout.countdown.contains(point)) {
        return AdvertPress::Close;
    }
    if (!countdownOver && layout.skip.contains(point)) {
        return AdvertPress::Skip;
    }
    return AdvertPress::Visit;
}

} // namespace orbit::client
