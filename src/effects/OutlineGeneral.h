#pragma once
/// An outline (and, in some modes, a silhouette) around every mesh of its object and the object's active
/// descendants, always on. See OutlineComponent for how it works.

#include "effects/OutlineComponent.h"

namespace orbit {

class OutlineGeneral : public OutlineComponent<OutlineGeneral> {
public:
    /// Writes the material properties when something changed.
    void Update() override;

    static void Describe(TypeBuilder<OutlineGeneral>& type);
};

} // namespace orbit
