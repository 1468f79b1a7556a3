#pragma once
/// The shrinking star of the main menu's pair: when it starts (the first time StarManager shows it) it
/// jumps to (6, 6, 6) and shrinks back to its own scale over one second, then sets the scene's
/// StarManager.Reset to 5. Every frame it switches MyBauble's StarShrink off and on.

#include "platform/scene/Reflection.h"

namespace orbit {

class StarManager;

class StarShrink : public Behaviour {
public:
    float Starindex = 0;          ///< set in the scene; nothing depends on it
    Ref<GameObject> Manager;      ///< set in the scene; nothing depends on it
    Ref<GameObject> MouldToSpawn; ///< set in the scene; nothing depends on it
    Ref<GameObject> MyBauble;     ///< the object whose StarShrink is switched off and on every frame

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<StarShrink>& type);

private:
    /// Shrinks this object over `time` seconds, then sets the manager's Reset to 5.
    Routine StarScaler(float time);

    Ref<StarManager> starManager; ///< found at start
};

} // namespace orbit
