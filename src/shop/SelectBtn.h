#pragma once
/// A select button in the 3D view: a press writes 2 to the selection key named by `SelectID` and nothing
/// else. The carousel makes the choice exclusive in its next frame, by writing 1 to every other item's
/// key while this one is on show. A key that is not an item's selection key is refused with an error.

#include "platform/scene/Reflection.h"

#include <string>

namespace orbit {

class SelectBtn : public Behaviour {
public:
    std::string SelectID; ///< the selection key of the button's item, e.g. "StingerSelect"

    /// Reports a key the button cannot use.
    void Start() override;
    /// Marks the item selected.
    void OnPointerDown() override;

    static void Describe(TypeBuilder<SelectBtn>& type);
};

} // namespace orbit
