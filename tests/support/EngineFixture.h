#pragma once
// A throwaway data folder (scenes/ and resources/) and an engine on it.

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbit::test {

/// A unique temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    /// Writes a file below the folder, creating folders as needed.
    void write(const std::filesystem::path& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

/// A data folder with the project's settings and the given scene files, and an engine reading it.
class EngineFixture {
public:
    EngineFixture();
    /// Adds scenes/<name>.json and rescans the scene list.
    void addScene(const std::string& name, std::string_view json);
    /// Adds a scene and loads it now.
    void load(const std::string& name, std::string_view json);
    /// Runs frames of 1/60 s.
    void frames(int count, float seconds = 1.0f / 60.0f);
    /// Log lines starting with a prefix, in order, with the prefix cut off.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

} // namespace orbit::test
