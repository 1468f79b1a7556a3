#pragma once
/// A close button of a screen of its own (the leaderboard, the haptics tests): goes to "Main".

#include "platform/scene/Reflection.h"

namespace orbit {

class CloseBtn : public Behaviour {
public:
    /// Loads "Main".
    void CloseButton();

    static void Describe(TypeBuilder<CloseBtn>& type);
};

} // namespace orbit
