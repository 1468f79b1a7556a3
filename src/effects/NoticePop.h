#pragma once
/// Brings a short on-screen notice to life while it is shown: its text (and that of its children, such as
/// a shadow) starts `pop` larger and settles within a fifth of a second, the notice floats `rise`
/// reference pixels up, and it fades out over the last 40% of the `seconds` it is shown for. Whatever
/// shows and hides the notice keeps doing so; hiding it puts the texts back as the scene had them.

#include "platform/Color.h"
#include "platform/Vector2.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

#include <vector>

namespace orbit {

class NoticePop : public Behaviour {
public:
    float seconds = 2.0f; ///< how long the notice stays up, seconds of game time
    float rise = 0.0f;    ///< reference pixels it floats up over that time
    float pop = 0.3f;     ///< how much larger it appears, as a fraction of its size

    /// Starts the animation from its beginning.
    void OnEnable() override;
    /// Advances the animation.
    void Update() override;
    /// Puts the texts and the position back.
    void OnDisable() override;

    static void Describe(TypeBuilder<NoticePop>& type);

private:
    struct ShownText {
        Ref<Text> text;
        int fontSize = 0;
        Color color;
    };

    void capture();
    void apply();

    std::vector<ShownText> texts_;
    Vector2 home_;
    bool captured_ = false;
    float age_ = 0.0f;
};

} // namespace orbit
