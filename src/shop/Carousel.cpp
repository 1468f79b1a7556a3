/*
 * Moves carousel objects by one step per call and keeps no state of its own: the object's current
 * position is the only memory, so callers must repeat the call each frame for a glide to finish.
 */
#include "shop/Carousel.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace orbit {

void GlideToward(GameObject* object, const Transform* spot, float speed, float deltaSeconds) {
    if (object == nullptr || spot == nullptr) {
        return;
    }
    const float fraction = deltaSeconds * speed;
    // Written as a negated test so that a NaN fraction is refused too; a plain fraction <= 0 would
    // let it through into the position.
    if (!(fraction > 0.0f)) {
        return;
    }
    Transform& moved = object->transform();
    const Vector3 from = moved.position();
    // At speed 5 and a frame of 0.02 s the fraction is 0.1, so an object 10 units away ends 9
    // away; the cap at 1 prevents overshoot after a long frame.
    moved.setPosition(from + (spot->position() - from) * std::min(fraction, 1.0f));
}

bool GlideCarouselItem(const CarouselSpots& spots, const CarouselItem& item, bool shown, bool selected,
                       GameObject* launchButton, float deltaSeconds) {
    if (!shown) {
        GlideToward(item.text, spots.textHidden, spots.textSpeed, deltaSeconds);
        GlideToward(item.model, spots.modelHidden, spots.modelSpeed, deltaSeconds);
        GlideToward(item.selectButton, spots.buttonHidden, spots.buttonSpeed, deltaSeconds);
        GlideToward(item.buyButton, spots.buttonHidden, spots.buttonSpeed, deltaSeconds);
        return false;
    }
    GlideToward(item.text, spots.textShown, spots.textSpeed, deltaSeconds);
    GlideToward(item.model, spots.modelShown, spots.modelSpeed, deltaSeconds);
    GlideToward(item.buyButton, spots.buttonShown, spots.buttonSpeed, deltaSeconds);
    // The shown item's select and the launch button share the shown spot: the launch is offered only for
    // the item already selected.
    GlideToward(launchButton, selected ? spots.buttonShown : spots.buttonHidden, spots.buttonSpeed,
                deltaSeconds);
    GlideToward(item.selectButton, selected ? spots.buttonHidden : spots.buttonShown, spots.buttonSpeed,
                deltaSeconds);
    return selected;
}

} // namespace orbit
