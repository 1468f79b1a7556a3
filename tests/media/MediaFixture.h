#pragma once
// An engine on a throwaway data folder that also holds the game's shipped materials, plus helpers
// for reading the log and finding components in the loaded scene.

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orbit::test {

class MediaFixture : public ::testing::Test {
protected:
    MediaFixture() {
        std::filesystem::copy(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "Materials",
                              world.dir().path() / "resources" / "Materials",
                              std::filesystem::copy_options::recursive);
    }

    Engine& engine() { return world.engine(); }
    Scene& scene() { return world.scene(); }

    /// Loads a scene from JSON text and fails the test when it does not load.
    void loadScene(std::string_view json, const std::string& name = "Media") {
        world.addScene(name, json);
        const Status status = engine().scenes().loadNow(name);
        ASSERT_TRUE(status.ok()) << status.error();
    }

    /// The error a scene that must not load gives.
    std::string loadError(std::string_view json, const std::string& name = "Broken") {
        world.addScene(name, json);
        const Status status = engine().scenes().loadNow(name);
        return status.ok() ? std::string("(loaded)") : status.error();
    }

    /// The first T on the object at a path; a missing one ends the test (GoogleTest reports the throw).
    template <typename T> T& component(std::string_view path) {
        GameObject* object = scene().findObject(path);
        T* found = object != nullptr ? object->getComponent<T>() : nullptr;
        if (found == nullptr) {
            throw std::runtime_error("no such component on '" + std::string(path) + "'");
        }
        return *found;
    }

    bool logHas(LogLevel level, std::string_view fragment) {
        for (const LogLine& line : engine().log().lines()) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    EngineFixture world;
};

} // namespace orbit::test
