#pragma once
/// The glide rule shared by the rocket and planet carousels and the launch button: every frame an object
/// moves a fraction of the way from its world position toward a spot's current world position, the
/// fraction being frame time x speed clamped to 0..1. It thus approaches exponentially, never overshoots,
/// and lands at once when speed x frame time reaches 1. Only the world position changes; rotation and
/// scale are the object's own.

namespace orbit {

class GameObject;
class Transform;

/// One glide step of `object` toward `spot` at `speed` (per second) over `deltaSeconds`. Does nothing when
/// either is missing, or when the fraction is not a positive number (a speed left at 0, or not finite).
void GlideToward(GameObject* object, const Transform* spot, float speed, float deltaSeconds);

/// Where a carousel's objects go and how fast they get there.
struct CarouselSpots {
    const Transform* textShown = nullptr;    ///< Abovewater
    const Transform* textHidden = nullptr;   ///< underwater
    const Transform* modelShown = nullptr;   ///< Ground
    const Transform* modelHidden = nullptr;  ///< Air
    const Transform* buttonShown = nullptr;  ///< ButtonAir
    const Transform* buttonHidden = nullptr; ///< ButtonGround
    float textSpeed = 0;                     ///< Textspeed
    float modelSpeed = 0;                    ///< RocketSpeed or PlanetSpeed
    float buttonSpeed = 0;                   ///< ButtonSpeed
};

/// One item's objects as a carousel moves them.
struct CarouselItem {
    GameObject* text = nullptr;         ///< the name text
    GameObject* model = nullptr;        ///< the model
    GameObject* buyButton = nullptr;    ///< nullptr for the default item, which is never bought
    GameObject* selectButton = nullptr; ///< the select button
};

/// Glides one item's objects for this frame. A shown item brings its text, model and buy button to the
/// shown spots; its select button comes up unless it is the selected one, in which case the shared
/// `launchButton` comes up instead. A hidden item sends its objects to the hidden spots and leaves the
/// launch button alone. The moves run in the carousels' own order (shown: text, model, buy, launch,
/// select; hidden: text, model, select, buy). Returns true when the item is shown and selected, the case
/// in which the caller marks every other item not selected.
bool GlideCarouselItem(const CarouselSpots& spots, const CarouselItem& item, bool shown, bool selected,
                       GameObject* launchButton, float deltaSeconds);

} // namespace orbit
