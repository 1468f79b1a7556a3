#include "platform/headless/HeadlessRunner.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/NumberText.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/audio/Audio.h"
#include "platform/input/InputActions.h"
#include "platform/services/ServiceActions.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace orbit {

using json = nlohmann::json;

struct HeadlessRunner::Line {
    std::size_t number = 0; ///< line number in the script file, from 1
    std::uint64_t at = 0;
    std::string action;
    json data;
};

HeadlessRunner::HeadlessRunner(Engine& engine, float frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {
    addBuiltinActions();
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::addAction(std::string name, Action action) {
    actions_[std::move(name)] = std::move(action);
}

Status HeadlessRunner::loadScriptFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return Error{"script " + path + ": cannot open the file"};
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadScript(text.str());
}

Status HeadlessRunner::loadScript(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        const std::string prefix = "script line " + std::to_string(number) + ": ";
        json data = json::parse(raw, nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            return Error{prefix + "not a JSON object"};
        }
        if (!data.contains("at") || !data["at"].is_number_unsigned()) {
            return Error{prefix + "\"at\" must be a frame number (0 or more)"};
        }
        if (!data.contains("do") || !data["do"].is_string()) {
            return Error{prefix + "\"do\" must name an action"};
        }
        const std::string action = data["do"].get<std::string>();
        if (!actions_.contains(action)) {
            return Error{prefix + "unknown action '" + action + "'"};
        }
        lines.push_back(Line{number, data["at"].get<std::uint64_t>(), action, std::move(data)});
    }
    // Lines run in frame order; lines for the same frame keep their file order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.at < b.at; });
    script_ = std::move(lines);
    nextLine_ = 0;
    return {};
}

Status HeadlessRunner::runLine(const Line& line) {
    Status status = actions_.at(line.action)(*this, line.data);
    if (!status) {
        return Error{"script line " + std::to_string(line.number) + " (" + line.action +
                     "): " + status.error()};
    }
    return {};
}

Status HeadlessRunner::run(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && !engine_.hasQuit(); ++i) {
        while (nextLine_ < script_.size() && script_[nextLine_].at <= frame_) {
            Status status = runLine(script_[nextLine_++]);
            if (!status) {
                engine_.log().error(status.error());
                return status;
            }
            if (engine_.hasQuit()) {
                return {};
            }
        }
        if (beforeFrame_) {
            beforeFrame_();
        }
        engine_.frame(frameSeconds_);
        ++frame_;
        if (stop_ && stop_()) {
            stoppedEarly_ = true;
            return {};
        }
    }
    return {};
}

void HeadlessRunner::addOutput(const json& output) {
    outputs_.push_back(output.dump());
}

Result<Behaviour*> HeadlessRunner::findComponent(const json& line) const {
    const std::string typeName = line.contains("component") && line["component"].is_string()
                                     ? line["component"].get<std::string>()
                                     : std::string();
    const std::string path = line.contains("object") && line["object"].is_string()
                                 ? line["object"].get<std::string>()
                                 : std::string();
    if (typeName.empty() && path.empty()) {
        return Error{"name a \"component\" type and/or an \"object\" path"};
    }
    const ComponentType* type = typeName.empty() ? nullptr : ComponentTypes::find(typeName);
    if (!typeName.empty() && type == nullptr) {
        return Error{"unknown component type '" + typeName + "'"};
    }
    auto matches = [&](const Behaviour& c) { return !c.removed() && (type == nullptr || c.type() == type); };
    if (!path.empty()) {
        GameObject* object = engine_.scene().findObject(path);
        if (object == nullptr) {
            return Error{"no object '" + path + "'"};
        }
        for (const auto& component : object->components()) {
            if (matches(*component)) {
                return component.get();
            }
        }
        return Error{"object '" + path + "' has no " +
                     (typeName.empty() ? "component" : "'" + typeName + "'")};
    }
    for (GameObject* object : engine_.scene().objects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (matches(*component)) {
                return component.get();
            }
        }
    }
    return Error{"no active '" + typeName + "' in the scene"};
}

void HeadlessRunner::addBuiltinActions() {
    addInputActions(*this);
    addServiceActions(*this);
    addAction("set_pref", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("key") || !line["key"].is_string()) {
            return Error{"\"key\" must be a text"};
        }
        const std::string key = line["key"].get<std::string>();
        PreferenceStore& prefs = runner.engine().prefs();
        if (line.contains("float") && line["float"].is_number()) {
            prefs.setFloat(key, line["float"].get<float>());
        } else if (line.contains("int") && line["int"].is_number_integer()) {
            prefs.setInt(key, line["int"].get<std::int32_t>());
        } else if (line.contains("string") && line["string"].is_string()) {
            prefs.setString(key, line["string"].get<std::string>());
        } else {
            return Error{"give one of \"float\" (number), \"int\" (whole number) or \"string\" (text)"};
        }
        return {};
    });
    addAction("call", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("method") || !line["method"].is_string()) {
            return Error{"\"method\" must name a bindable method"};
        }
        Result<Behaviour*> found = runner.findComponent(line);
        if (!found) {
            return Error{found.error()};
        }
        Behaviour& component = *found.value();
        const std::string method = line["method"].get<std::string>();
        const MethodInfo* info = component.type() != nullptr ? component.type()->findMethod(method) : nullptr;
        if (info == nullptr) {
            return Error{"'" + std::string(component.typeName()) + "' has no bindable method '" + method +
                         "'"};
        }
        const std::string text = line.contains("text") && line["text"].is_string()
                                     ? line["text"].get<std::string>()
                                     : std::string();
        info->invoke(component, text);
        return {};
    });
    addAction("set_field", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("field") || !line["field"].is_string() || !line.contains("value")) {
            return Error{"give a \"field\" name and a \"value\""};
        }
        Result<Behaviour*> found = runner.findComponent(line);
        if (!found) {
            return Error{found.error()};
        }
        return setFieldFromJson(runner.engine(), *found.value(), line["field"].get<std::string>(),
                                line["value"]);
    });
    addAction("get_field", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("field") || !line["field"].is_string()) {
            return Error{"give a \"field\" name"};
        }
        Result<Behaviour*> found = runner.findComponent(line);
        if (!found) {
            return Error{found.error()};
        }
        Behaviour& component = *found.value();
        const std::string name = line["field"].get<std::string>();
        const FieldInfo* field = component.type() != nullptr ? component.type()->findField(name) : nullptr;
        if (field == nullptr) {
            return Error{"'" + std::string(component.typeName()) + "' has no field '" + name + "'"};
        }
        json value;
        fieldToJson(*field, field->address(component), value);
        runner.addOutput({{"frame", runner.frame()},
                          {"object", component.gameObject().path()},
                          {"component", component.typeName()},
                          {"field", name},
                          {"value", value}});
        return {};
    });
    addAction("load_scene", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("name") || !line["name"].is_string()) {
            return Error{"\"name\" must name a scene"};
        }
        if (!runner.engine().scenes().loadScene(line["name"].get<std::string>())) {
            return Error{"unknown scene '" + line["name"].get<std::string>() + "'"};
        }
        return {};
    });
    addAction("time_scale", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("value") || !line["value"].is_number() ||
            !runner.engine().time().setTimeScale(line["value"].get<float>())) {
            return Error{"\"value\" must be a time scale of 0 or more"};
        }
        return {};
    });
    addAction("dump", [](HeadlessRunner& runner, const json&) -> Status {
        runner.addOutput(json::parse(runner.dump()));
        return {};
    });
    addAction("quit", [](HeadlessRunner& runner, const json&) -> Status {
        runner.engine().quit();
        return {};
    });
}

namespace {

json vectorJson(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

json objectJson(GameObject& object) {
    json components = json::array();
    for (const auto& component : object.components()) {
        if (component->removed()) {
            continue;
        }
        json fields = json::object();
        if (const ComponentType* type = component->type()) {
            for (const FieldInfo& field : type->fields) {
                json value;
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

/// The engine's own state that components act on and that no component field holds.
json engineJson(Engine& engine) {
    json cameras = json::array();
    for (const Camera* camera : Camera::allCameras(engine)) {
        cameras.push_back({{"path", camera->gameObject().path()}, {"fieldOfView", camera->fieldOfView}});
    }
    return {{"masterVolume", Audio::of(engine).masterVolume()},
            {"timeScale", engine.time().timeScale()},
            {"fixedDeltaTime", engine.time().fixedDeltaTime()},
            {"cameras", cameras}};
}

} // namespace

std::string HeadlessRunner::dump() const {
    json prefs = json::array();
    for (const PreferenceStore::Entry& entry : engine_.prefs().entries()) {
        json item = {{"key", entry.key}};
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
    for (GameObject* object : engine_.scene().objects()) {
        objects.push_back(objectJson(*object));
    }
    json templates = json::array();
    for (GameObject* t : engine_.scene().templates()) {
        templates.push_back(t->name());
    }
    json log = json::array();
    for (const LogLine& line : engine_.log().lines()) {
        log.push_back({{"level", Log::levelName(line.level)}, {"text", line.text}});
    }
    json outputs = json::array();
    for (const std::string& output : outputs_) {
        outputs.push_back(json::parse(output));
    }
    json state = {{"frame", frame_},
                  {"time", engine_.time().time()},
                  {"scene", engine_.scenes().activeSceneName()},
                  {"engine", engineJson(engine_)},
                  {"prefs", prefs},
                  {"objects", objects},
                  {"templates", templates},
                  {"outputs", outputs},
                  {"log", log}};
    return state.dump(1);
}

} // namespace orbit
