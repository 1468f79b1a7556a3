#pragma once
/// The quick-pick button in a shop's 3D view: a press opens the list its `Scene` names, 3 the rocket list
/// and 4 the planet list. Only that list needs to be in the scene; any other value does nothing.

#include "platform/scene/Reflection.h"
#include "shop/Bmenu.h"
#include "shop/sMenu.h"

namespace orbit {

class MenuBtn : public Behaviour {
public:
    float Scene = 0;  ///< 3: opens the rocket list; 4: opens the planet list
    Ref<sMenu> Smenu; ///< the scene's rocket list, found by type at Start
    Ref<Bmenu> bmenu; ///< the scene's planet list, found by type at Start

    /// Finds the lists.
    void Start() override;
    /// Opens the list `Scene` names.
    void OnPointerDown() override;

    static void Describe(TypeBuilder<MenuBtn>& type);
};

} // namespace orbit
