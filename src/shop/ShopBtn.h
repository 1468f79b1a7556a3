#pragma once
/// The shops' back button: goes to "Main".

#include "platform/scene/Reflection.h"

namespace orbit {

class ShopBtn : public Behaviour {
public:
    /// Loads "Main".
    void MainSceneClick();

    static void Describe(TypeBuilder<ShopBtn>& type);
};

} // namespace orbit
