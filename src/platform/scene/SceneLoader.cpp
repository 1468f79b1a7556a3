#include "platform/scene/SceneLoader.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/ParsedSceneFiles.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneJson.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

namespace orbit {
namespace {

using json = nlohmann::json;

/// The member `key` of an object, or nullptr: one look-up where contains() and [] take two.
const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

class Builder {
public:
    Builder(Engine& engine, std::string label)
        : engine_(engine), label_(std::move(label)), fields_(engine, label_, errors_) {}

    void buildList(const json& list, const char* key, bool asTemplates, BuiltScene& out) {
        if (!list.is_array()) {
            error(label_ + ": \"" + key + "\" must be a list of objects");
            return;
        }
        for (const json& desc : list) {
            GameObject* root = buildObject(desc, nullptr, "", 1, nullptr, asTemplates);
            if (root != nullptr) {
                (asTemplates ? out.templates : out.roots).push_back(root);
            }
        }
    }

    void resolveAll(const BuiltScene& built) { fields_.resolveAll({built.roots, built.templates}); }

    const std::vector<std::string>& errors() const { return errors_; }

private:
    void error(std::string message) { errors_.push_back(std::move(message)); }

    /// `parentPath` is the parent's path with a trailing '/', carried down so that building a deep tree
    /// stays linear; `depth` counts this object's level, 1 for a root.
    GameObject* buildObject(const json& desc, Transform* parent, const std::string& parentPath, int depth,
                            GameObject* templateRoot, bool asTemplate) {
        if (depth > SceneLoader::kMaxDepth) {
            error(label_ + ": objects under '" + parentPath + "' are nested deeper than " +
                  std::to_string(SceneLoader::kMaxDepth) + " levels");
            return nullptr;
        }
        if (!desc.is_object()) {
            error(label_ + ": an object under '" + parentPath + "' is not a JSON object");
            return nullptr;
        }
        const json* nameValue = member(desc, "name");
        if (nameValue == nullptr || !nameValue->is_string() ||
            nameValue->get_ref<const std::string&>().empty()) {
            error(label_ + ": an object under '" + parentPath + "' has no \"name\" text");
            return nullptr;
        }
        const std::string& name = nameValue->get_ref<const std::string&>();
        if (name.find('/') != std::string::npos) {
            error(label_ + ": object '" + parentPath + name + "': names cannot contain '/'");
            return nullptr;
        }
        GameObject& object = engine_.scene().createDormant(name, parent);
        if (templateRoot == nullptr && asTemplate) {
            templateRoot = &object;
        }
        const std::string path = parentPath + name;
        const std::string where = label_ + ": object '" + path + "'";
        static const std::set<std::string, std::less<>> known = {
            "name",     "tag",   "layer",       "active",     "position",
            "rotation", "scale", "surviveLoad", "components", "children"};
        for (const auto& [key, value] : desc.items()) {
            if (!known.contains(key)) {
                error(where + ": unknown key \"" + key + "\"");
            }
        }
        if (const json* tagValue = member(desc, "tag")) {
            const json& tag = *tagValue;
            if (!tag.is_string()) {
                error(where + ": \"tag\" must be a text");
            } else if (!engine_.settings().hasTag(tag.get<std::string>())) {
                error(where + ": unknown tag '" + tag.get<std::string>() + "' (not in the project settings)");
            } else {
                object.setTag(tag.get<std::string>());
            }
        }
        if (const json* layerValue = member(desc, "layer")) {
            const json& layer = *layerValue;
            if (layer.is_string()) {
                const int number = engine_.settings().layerByName(layer.get<std::string>());
                if (number < 0) {
                    error(where + ": unknown layer '" + layer.get<std::string>() + "'");
                } else {
                    object.setLayer(number);
                }
            } else if (layer.is_number_integer() && layer.get<std::int64_t>() >= 0 &&
                       layer.get<std::int64_t>() < 32) {
                object.setLayer(static_cast<int>(layer.get<std::int64_t>()));
            } else {
                error(where + ": \"layer\" must be a layer name or a number 0..31");
            }
        }
        if (const json* active = member(desc, "active")) {
            if (active->is_boolean()) {
                object.setActive(active->get<bool>());
            } else {
                error(where + ": \"active\" must be true or false");
            }
        }
        if (const json* survive = member(desc, "surviveLoad")) {
            if (!survive->is_boolean() || parent != nullptr || asTemplate) {
                error(where + ": \"surviveLoad\" is true or false, on scene root objects only");
            } else if (survive->get<bool>()) {
                object.markSurviveSceneLoad();
            }
        }
        const json* position = member(desc, "position");
        const json* rotation = member(desc, "rotation");
        const json* scale = member(desc, "scale");
        const bool positionInRange = position != nullptr && !holdsNumberBeyondFloat(*position);
        const bool rotationInRange = rotation != nullptr && !holdsNumberBeyondFloat(*rotation);
        const bool scaleInRange = scale != nullptr && !holdsNumberBeyondFloat(*scale);
        for (const auto& [key, value, inRange] :
             {std::tuple{"position", position, positionInRange},
              std::tuple{"rotation", rotation, rotationInRange}, std::tuple{"scale", scale, scaleInRange}}) {
            if (value != nullptr && !inRange) {
                error(where + ": \"" + key + "\": " + std::string(kFloatRangeProblem));
            }
        }
        if (positionInRange) {
            if (auto v = readVector3(*position)) {
                object.transform().setLocalPosition(*v);
            } else {
                error(where + ": \"position\" must be [x, y, z]");
            }
        }
        if (rotationInRange) {
            if (auto q = readRotation(*rotation)) {
                object.transform().setLocalRotation(*q);
            } else {
                error(where + ": \"rotation\" must be Euler degrees [x, y, z] or [x, y, z, w]");
            }
        }
        if (scaleInRange) {
            if (auto v = readVector3(*scale)) {
                object.transform().setLocalScale(*v);
            } else {
                error(where + ": \"scale\" must be [x, y, z]");
            }
        }
        if (const json* components = member(desc, "components")) {
            if (!components->is_array()) {
                error(where + ": \"components\" must be a list");
            } else {
                for (const json& component : *components) {
                    buildComponent(object, component, where, templateRoot);
                }
            }
        }
        if (const json* children = member(desc, "children")) {
            if (!children->is_array()) {
                error(where + ": \"children\" must be a list");
            } else {
                const std::string childPath = path + "/";
                for (const json& child : *children) {
                    buildObject(child, &object.transform(), childPath, depth + 1, templateRoot, asTemplate);
                }
            }
        }
        return &object;
    }

    void buildComponent(GameObject& object, const json& desc, const std::string& objectWhere,
                        GameObject* templateRoot) {
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            error(objectWhere + ": a component needs a \"type\" text");
            return;
        }
        const std::string typeName = desc["type"].get<std::string>();
        const ComponentType* type = ComponentTypes::find(typeName);
        if (type == nullptr) {
            error(objectWhere + ": unknown component type '" + typeName + "'");
            return;
        }
        Behaviour& component = object.addComponent(*type);
        const std::string where = objectWhere + ": component '" + typeName + "'";
        for (const auto& [key, value] : desc.items()) {
            if (key == "type") {
                continue;
            }
            if (key == "enabled") {
                if (value.is_boolean()) {
                    component.setEnabled(value.get<bool>());
                } else {
                    error(where + ": \"enabled\" must be true or false");
                }
                continue;
            }
            const FieldInfo* field = type->findField(key);
            if (field == nullptr) {
                error(where + ": unknown field '" + key + "'");
                continue;
            }
            fields_.read(*field, field->address(component), value, FieldPlace{where, key}, templateRoot);
            if (field->written) {
                field->written(component);
            }
        }
    }

    Engine& engine_;
    std::string label_;
    std::vector<std::string> errors_; // declared before the reader, which writes to it
    FieldReader fields_;
};

/// Two roots (or two templates) of one name would make every path that starts with it ambiguous.
void reportDuplicateNames(const std::vector<GameObject*>& objects, const std::string& what,
                          const std::string& label, std::vector<std::string>& problems) {
    std::set<std::string, std::less<>> seen;
    std::set<std::string, std::less<>> reported;
    for (const GameObject* object : objects) {
        if (!seen.insert(object->name()).second && reported.insert(object->name()).second) {
            problems.push_back(label + ": two " + what + " are named '" + object->name() + "'");
        }
    }
}

} // namespace

Result<BuiltScene> SceneLoader::buildFile(const std::filesystem::path& file) {
    const std::string label = file.filename().string();
    Result<std::shared_ptr<const json>> parsed = parsedFiles_ != nullptr
                                                     ? parsedFiles_->parse(file, label)
                                                     : ParsedSceneFiles::parseUncached(file, label);
    if (!parsed) {
        return Error{parsed.error()};
    }
    return buildParsed(*parsed.value(), label, file.parent_path());
}

Result<BuiltScene> SceneLoader::buildText(std::string_view text, const std::string& label,
                                          const std::filesystem::path& baseDir) {
    json root;
    try {
        root = parseSceneJson(text);
    } catch (const json::exception& e) {
        // Also a number too large for a double, which the parser reports as out of range.
        return Error{label + ": not valid JSON: " + e.what()};
    }
    return buildParsed(root, label, baseDir);
}

Result<BuiltScene> SceneLoader::buildParsed(const json& root, const std::string& label,
                                            const std::filesystem::path& baseDir) {
    if (!root.is_object()) {
        return Error{label + ": a scene file is a JSON object"};
    }
    // Each file has its own builder, so that a problem names the file it is in.
    std::vector<std::unique_ptr<Builder>> builders;
    BuiltScene built;
    std::vector<std::string> problems;
    auto builderFor = [&](const std::string& fileLabel) -> Builder& {
        return *builders.emplace_back(std::make_unique<Builder>(engine_, fileLabel));
    };
    try {
        for (const auto& [key, value] : root.items()) {
            if (key != "objects" && key != "templates" && key != "include") {
                problems.push_back(label + ": unknown key \"" + key + "\"");
            }
        }
        if (root.contains("include")) {
            if (!root["include"].is_array()) {
                problems.push_back(label + ": \"include\" must be a list of file names");
            } else {
                for (const json& name : root["include"]) {
                    if (!name.is_string()) {
                        problems.push_back(label + ": \"include\" must be a list of file names");
                        continue;
                    }
                    const std::string includeName = name.get<std::string>();
                    // Includes stay inside the scenes folder.
                    if (includeName.find("..") != std::string::npos ||
                        std::filesystem::path(includeName).is_absolute()) {
                        problems.push_back(label + ": include '" + includeName +
                                           "' must be a path inside the scenes folder");
                        continue;
                    }
                    const std::filesystem::path includePath = baseDir / includeName;
                    Result<std::shared_ptr<const json>> included =
                        parsedFiles_ != nullptr ? parsedFiles_->parse(includePath, includeName)
                                                : ParsedSceneFiles::parseUncached(includePath, includeName);
                    if (!included) {
                        problems.push_back(included.error());
                        continue;
                    }
                    const json& includedRoot = *included.value();
                    if (!includedRoot.is_object() || !includedRoot.contains("templates")) {
                        problems.push_back(includeName + ": an included file holds a \"templates\" list");
                        continue;
                    }
                    builderFor(includeName).buildList(includedRoot["templates"], "templates", true, built);
                }
            }
        }
        Builder& own = builderFor(label);
        if (root.contains("templates")) {
            own.buildList(root["templates"], "templates", true, built);
        }
        if (root.contains("objects")) {
            own.buildList(root["objects"], "objects", false, built);
        }
        for (const auto& builder : builders) {
            builder->resolveAll(built);
        }
    } catch (const json::exception& e) {
        problems.push_back(label + ": " + e.what());
    }
    reportDuplicateNames(built.roots, "root objects", label, problems);
    reportDuplicateNames(built.templates, "templates", label, problems);
    for (const auto& builder : builders) {
        for (const std::string& problem : builder->errors()) {
            problems.push_back(problem);
        }
    }
    if (!problems.empty()) {
        for (GameObject* object : built.roots) {
            engine_.scene().discardDormant(*object);
        }
        for (GameObject* object : built.templates) {
            engine_.scene().discardDormant(*object);
        }
        std::string message;
        for (const std::string& problem : problems) {
            message += (message.empty() ? "" : "\n") + problem;
        }
        return Error{message};
    }
    return built;
}

} // namespace orbit
