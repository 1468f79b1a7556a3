#pragma once
/// Shows one star of the main menu's pair each frame: the growing one while ScaleStar grows
/// (Starindex 2), the shrinking one once it has grown (Starindex 3), and the growing one again, with the
/// log line "Cant reach this code", once StarShrink has set Reset to 5. The checks run in that order,
/// so the last that holds decides.

#include "platform/scene/Reflection.h"

namespace orbit {

class ScaleStar;
class StarShrink;

class StarManager : public Behaviour {
public:
    Ref<GameObject> StarExpand;   ///< the growing star
    Ref<GameObject> StarDecrease; ///< the shrinking star
    float Reset = 0;              ///< 5 once the shrink has finished

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<StarManager>& type);

private:
    Ref<StarShrink> starShrink; ///< found at start; kept only
    Ref<ScaleStar> scaleStar;   ///< found at start
};

} // namespace orbit
