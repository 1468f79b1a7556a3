#pragma once
/// The outline of OutlineComponent with the player's switch: every frame it reads "OutlineSetting" and
/// switches itself off when the value is exactly 1. The switch is one-way: once off it runs no frame
/// step, so turning outlines on again shows only in scenes loaded afterwards.

#include "effects/OutlineComponent.h"

namespace orbit {

class Outline : public OutlineComponent<Outline> {
public:
    float outlineactive = 0; ///< set in the scene; nothing depends on it

    /// The settings switch, then the material properties when something changed.
    void Update() override;

    static void Describe(TypeBuilder<Outline>& type);

private:
    float OutlineSet = 0; ///< "OutlineSetting" as read this frame
};

} // namespace orbit
