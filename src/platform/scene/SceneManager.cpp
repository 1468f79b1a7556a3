/*
 * Maps scene names to files and swaps the running scene for another. A request only stores a name
 * in pending_; applyPending later hands it to loadNow, which finds the file and passes it to
 * loadFile, where the swap happens. The new object trees are built in full before the old scene is
 * touched, so a failed build needs no rollback.
 */
#include "platform/scene/SceneManager.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <system_error>

namespace orbit {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    refresh();
}

void SceneManager::refresh() {
    files_.clear();
    std::error_code error;
    const std::filesystem::path folder = engine_.dataDir() / "scenes";
    // The error_code overload yields an empty range when the folder can't be opened, so a missing
    // folder leaves no scenes instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files_.emplace(entry.path().stem().string(), entry.path());
        }
    }
}

bool SceneManager::hasScene(std::string_view name) const {
    return files_.find(name) != files_.end();
}

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : files_) {
        names.push_back(name);
    }
    return names;
}

bool SceneManager::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        engine_.log().error("Unknown scene '" + std::string(name) + "'");
        return false;
    }
    // A later request replaces an earlier one, while an unknown name leaves the earlier one
    // pending.
    pending_ = std::string(name);
    return true;
}

void SceneManager::reloadActiveScene() {
    if (!active_.empty()) {
        pending_ = active_;
    }
}

Status SceneManager::loadNow(std::string_view name) {
    const auto found = files_.find(name);
    if (found == files_.end()) {
        engine_.log().error("Unknown scene '" + std::string(name) + "'");
        return Error{"Unknown scene '" + std::string(name) + "'"};
    }
    return loadFile(found->second, std::string(name));
}

Status SceneManager::loadFile(const std::filesystem::path& file, std::string name) {
    SceneLoader loader(engine_, &parsedFiles_);
    Result<BuiltScene> built = loader.buildFile(file);
    if (!built) {
        engine_.log().error("Scene '" + name + "' was not loaded; the current scene keeps running");
        std::string_view rest = built.error();
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            engine_.log().error(std::string(rest.substr(0, end)));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        return Error{built.error()};
    }
    engine_.prefs().flush();
    Scene& scene = engine_.scene();
    engine_.notifySceneUnloading();
    scene.unloadForSceneChange();
    // Set between the two notifications: unloading code still reads the old name from
    // activeSceneName, loaded code the new one.
    active_ = std::move(name);
    for (GameObject* templateRoot : built.value().templates) {
        scene.addTemplate(*templateRoot);
    }
    scene.adopt(built.value().roots);
    engine_.notifySceneLoaded();
    return {};
}

void SceneManager::applyPending() {
    if (!pending_) {
        return;
    }
    const std::string name = std::move(*pending_);
    // Cleared before loading, so a scene requested while loadNow runs stays pending for the next
    // call instead of being wiped.
    pending_.reset();
    (void)loadNow(name);
}

} // namespace orbit
