#pragma once
/// The named scenes of the game (the files scenes/NAME.json) and the switch
/// between them. A load asked for by name takes effect at the start of the
/// next frame, so the rest of the asking step and frame still run and any
/// preference written after the ask is seen by the new scene. A scene file
/// that fails to load is reported on the log and the current scene keeps
/// running.

#include "platform/Result.h"
#include "platform/scene/ParsedSceneFiles.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    /// Re-reads the list of scene files from the scenes folder.
    void refresh();
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;

    /// Asks for a scene by name at the start of the next frame; an unknown name is logged and ignored.
    bool loadScene(std::string_view name);
    /// Asks for the active scene again at the start of the next frame.
    void reloadActiveScene();
    /// The name of the scene in play (empty before the first load).
    const std::string& activeSceneName() const { return active_; }
    const std::optional<std::string>& pendingScene() const { return pending_; }

    /// Replaces the scene now (between frames); used at start-up and by the frame loop.
    Status loadNow(std::string_view name);
    /// Replaces the scene with a file that need not be in the scenes folder (tests, tools).
    Status loadFile(const std::filesystem::path& file, std::string name);
    /// Run by the frame loop: carries out a pending load.
    void applyPending();

private:
    Engine& engine_;
    std::map<std::string, std::filesystem::path, std::less<>> files_;
    std::string active_;
    std::optional<std::string> pending_;
    ParsedSceneFiles parsedFiles_; ///< every restart reloads "Main": its JSON is read once
};

} // namespace orbit
