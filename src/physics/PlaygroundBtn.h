#pragma once
/// The menu button that opens the physics playground, the scene "Playground", where gravity areas,
/// attractors and the hover car can be tried out; its close button leads back to "Main".

#include "platform/scene/Reflection.h"

#include <string_view>

namespace orbit {

class PlaygroundBtn : public Behaviour {
public:
    /// The playground's scene name.
    static constexpr std::string_view kPlaygroundScene = "Playground";

    /// Loads "Playground".
    void PlaygroundClick();

    static void Describe(TypeBuilder<PlaygroundBtn>& type);
};

} // namespace orbit
