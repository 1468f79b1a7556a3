#pragma once
/// Loads the scene named by `SceneName` in every frame its object is active, until the change happens.

#include "platform/scene/Reflection.h"

#include <string>

namespace orbit {

class TransScene : public Behaviour {
public:
    std::string SceneName; ///< the scene to load

    void Update() override;
    static void Describe(TypeBuilder<TransScene>& type) { type.field("SceneName", &TransScene::SceneName); }
};

} // namespace orbit
