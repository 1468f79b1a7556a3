#pragma once
/// A crystal counter: shows the stored balance every frame.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class Ctext : public Behaviour {
public:
    Ref<Text> CrystalQuantity; ///< shows the balance

    void Update() override;
    static void Describe(TypeBuilder<Ctext>& type);

private:
    float Crystal = 0;
};

} // namespace orbit
