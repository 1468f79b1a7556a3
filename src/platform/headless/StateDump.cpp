/*
 * Builds one JSON value from the engine's current state by walking its preferences, scene objects,
 * templates and log. Each object goes through a helper that writes its components, whose fields
 * are found by reflection rather than by code for each type. The frame number and outputs come
 * from the caller, since the engine is not asked for them. The lists start as explicit JSON
 * arrays, so an empty one is written as [] and not as null.
 */
#include "platform/headless/StateDump.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>

namespace orbit {

using json = nlohmann::json;

namespace {

json vectorJson(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

json objectJson(GameObject& object) {
    json components = json::array();
    for (const auto& component : object.components()) {
        // A removed component can still be in the object's list, so it is left out here.
        if (component->removed()) {
            continue;
        }
        // Starts as an empty object, so a component without a reflected type still gets "fields":
        // {}.
        json fields = json::object();
        if (const ComponentType* type = component->type()) {
            for (const FieldInfo& field : type->fields) {
                json value;
                // address() gives the place of this field inside the component, and fieldToJson()
                // uses the field's description to read it.
                fieldToJson(field, field.address(*component), value);
                fields[field.name] = std::move(value);
            }
        }
        components.push_back(
            {{"type", component->typeName()}, {"enabled", component->enabled()}, {"fields", fields}});
    }
    const Engine& engine = object.engine();
    return {{"path", object.path()},
            {"active", object.activeSelf()},
            {"activeInHierarchy", object.activeInHierarchy()},
            {"tag", object.tag()},
            {"layer", object.layer()},
            {"layerName", engine.settings().layerName(object.layer())},
            {"position", vectorJson(object.transform().position())},
            {"rotation", vectorJson(object.transform().eulerAngles())},
            {"components", components}};
}

} // namespace

json stateDump(Engine& engine, std::uint64_t frame, const std::vector<json>& outputs) {
    json prefs = json::array();
    for (const PreferenceStore::Entry& entry : engine.prefs().entries()) {
        json item = {{"key", entry.key}};
        // The kind chooses the type to read, so entry.value must hold the type its kind names.
        // Writing the kind keeps an int 1 and a float 1 apart for a reader.
        switch (entry.kind) {
        case PreferenceStore::Kind::Float:
            item["kind"] = "float";
            item["value"] = std::get<float>(entry.value);
            break;
        case PreferenceStore::Kind::Int:
            item["kind"] = "int";
            item["value"] = std::get<std::int32_t>(entry.value);
            break;
        case PreferenceStore::Kind::String:
            item["kind"] = "string";
            item["value"] = std::get<std::string>(entry.value);
            break;
        }
        prefs.push_back(std::move(item));
    }
    json objects = json::array();
    // Inactive objects are not filtered out; "active" and "activeInHierarchy" tell them apart.
    for (GameObject* object : engine.scene().objects()) {
        objects.push_back(objectJson(*object));
    }
    json templates = json::array();
    for (GameObject* t : engine.scene().templates()) {
        templates.push_back(t->name());
    }
    json log = json::array();
    for (const LogLine& line : engine.log().lines()) {
        log.push_back({{"level", Log::levelName(line.level)}, {"text", line.text}});
    }
    return {{"frame", frame},
            {"time", engine.time().time()},
            {"scene", engine.scenes().activeSceneName()},
            {"prefs", prefs},
            {"objects", objects},
            {"templates", templates},
            {"outputs", outputs},
            {"log", log}};
}

} // namespace orbit
