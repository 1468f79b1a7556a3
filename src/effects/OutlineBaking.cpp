/*
 * Walks a scene file's JSON alongside the same scene loaded in the engine. The JSON says which
 * components want baked normals, the loaded objects supply the meshes, and the results go back
 * into the JSON entries. Objects are matched by their slash-separated path, so the file and the
 * loaded scene must agree on names and nesting.
 */
#include "effects/OutlineBaking.h"

#include "effects/Outline.h"
#include "effects/OutlineGeneral.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <cmath>
#include <string>

namespace orbit {
namespace {

/// Five decimals keep a normal within 0.00001 of its computed value at a third of the file size.
float rounded(float value) {
    // For example, 0.123456 becomes 12345.6, rounds to 12346 and is stored as 0.12346.
    return std::round(value * 100000.0f) / 100000.0f;
}

template <typename T> void writeBake(T& component, nlohmann::ordered_json& entry) {
    // EditorChanged bakes only when the key list is empty, so without this clearing the old
    // normals would be written out again.
    component.bakeKeys.clear();
    component.bakeValues.clear();
    component.EditorChanged();
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < component.bakeKeys.size(); ++i) {
        // Keys and values are written in step: the mesh name at one index belongs to the normals
        // at the same index of the other list.
        keys.push_back(component.bakeKeys[i]->name());
        nlohmann::ordered_json data = nlohmann::ordered_json::array();
        for (const Vector3& v : component.bakeValues[i].data) {
            data.push_back({rounded(v.x), rounded(v.y), rounded(v.z)});
        }
        values.push_back({{"data", std::move(data)}});
    }
    entry["bakeKeys"] = std::move(keys);
    entry["bakeValues"] = std::move(values);
}

// Carries the state of one pass: the loaded scene, the number of components baked and the last
// mismatch met. A mismatch does not stop the walk.
struct Walk {
    Scene& scene;
    int baked = 0;
    std::string error;

    // Handles an object's own components, then its children, extending the path on the way down,
    // as in "Ship/Hull". A node without a string name is skipped together with everything below
    // it, since no path can be made for it.
    void object(nlohmann::ordered_json& node, const std::string& parentPath) {
        if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
            return;
        }
        const std::string path = parentPath.empty() ? node["name"].get<std::string>()
                                                    : parentPath + "/" + node["name"].get<std::string>();
        if (node.contains("components") && node["components"].is_array()) {
            for (nlohmann::ordered_json& entry : node["components"]) {
                component(entry, path);
            }
        }
        if (node.contains("children") && node["children"].is_array()) {
            for (nlohmann::ordered_json& child : node["children"]) {
                object(child, path);
            }
        }
    }

    void component(nlohmann::ordered_json& entry, const std::string& path) {
        const std::string type = entry.value("type", "");
        if (type != "Outline" && type != "OutlineGeneral") {
            return;
        }
        if (!entry.value("precomputeOutline", false)) {
            // Both keys are removed from the entry, not left behind as empty lists.
            entry.erase("bakeKeys");
            entry.erase("bakeValues");
            return;
        }
        GameObject* found = scene.findObject(path);
        if (found == nullptr) {
            error = "no object '" + path + "' in the loaded scene";
            return;
        }
        // Objects of one name share a path; the first one of the right type is the one the file means.
        if (type == "Outline") {
            // An object without a component of this type leaves the entry unchanged and uncounted.
            if (Outline* outline = found->getComponent<Outline>()) {
                writeBake(*outline, entry);
                ++baked;
            }
        } else if (OutlineGeneral* outline = found->getComponent<OutlineGeneral>()) {
            writeBake(*outline, entry);
            ++baked;
        }
    }
};

} // namespace

Result<int> bakeOutlines(Engine& engine, std::string_view sceneName, nlohmann::ordered_json& sceneFile) {
    if (Status status = engine.scenes().loadNow(sceneName); !status) {
        return Error{status.error()};
    }
    // The scene is taken after the load, since paths are looked up among the objects just loaded.
    Walk walk{engine.scene()};
    if (sceneFile.contains("objects") && sceneFile["objects"].is_array()) {
        for (nlohmann::ordered_json& node : sceneFile["objects"]) {
            walk.object(node, "");
        }
    }
    // By now the entries that did match have been rewritten, so a failed result can leave
    // sceneFile partly updated.
    if (!walk.error.empty()) {
        return Error{std::string(sceneName) + ": " + walk.error};
    }
    return walk.baked;
}

} // namespace orbit
