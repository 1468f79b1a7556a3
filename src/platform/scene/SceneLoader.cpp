/*
 * Turns scene documents into dormant game objects, with their components and fields, and gives
 * back either a complete BuiltScene or one error text listing the problems found. Both public
 * entry points, one for a file and one for text, end in buildParsed, which gives each file a
 * Builder of its own. A Builder walks the object descriptions depth first, collecting problems
 * instead of stopping at the first. Field resolution must wait until the lists of all files are
 * built, because it is handed the roots and templates of the whole build. A single problem
 * anywhere discards everything built.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/ParsedSceneFiles.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneDocument.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace orbit {
namespace {

/// The members an object description may have, found in one walk over its sorted members.
struct ObjectKeys {
    // Each pointer leads into the scene document and stays null when the description lacks that
    // key, so null means "not given", while a JSON null in the file gives a non-null pointer.
    const SceneValue* active = nullptr;
    const SceneValue* children = nullptr;
    const SceneValue* components = nullptr;
    const SceneValue* layer = nullptr;
    const SceneValue* name = nullptr;
    const SceneValue* position = nullptr;
    const SceneValue* rotation = nullptr;
    const SceneValue* scale = nullptr;
    const SceneValue* surviveLoad = nullptr;
    const SceneValue* tag = nullptr;
    bool unknown = false; ///< a member of another name is there too
};

/// In the order of the keys, as an object's members are.
constexpr std::array<std::pair<std::string_view, const SceneValue * ObjectKeys::*>, 10> kObjectKeys = {{
    {"active", &ObjectKeys::active},
    {"children", &ObjectKeys::children},
    {"components", &ObjectKeys::components},
    {"layer", &ObjectKeys::layer},
    {"name", &ObjectKeys::name},
    {"position", &ObjectKeys::position},
    {"rotation", &ObjectKeys::rotation},
    {"scale", &ObjectKeys::scale},
    {"surviveLoad", &ObjectKeys::surviveLoad},
    {"tag", &ObjectKeys::tag},
}};

// The walk in objectKeys only ever moves forward through this table. An entry out of order would
// be stepped over and its key reported as unknown, so the order is checked at compile time.
static_assert(std::is_sorted(kObjectKeys.begin(), kObjectKeys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

// Walks two sorted lists side by side, the object's members and kObjectKeys, so one pass finds
// every key. For members "colour", "name" and "position", the table position first stops at
// "components", the first entry not below "colour"; they differ, so `unknown` is set. It then
// moves on to "name" and "position", which match. The table position stays put after a mismatch,
// so a "components" member following "colour" would still be found.
ObjectKeys objectKeys(const SceneValue& desc) {
    ObjectKeys keys;
    auto known = kObjectKeys.begin();
    for (const SceneMember& member : desc.members()) {
        while (known != kObjectKeys.end() && known->first < member.key) {
            ++known;
        }
        if (known != kObjectKeys.end() && known->first == member.key) {
            keys.*(known->second) = &member.value;
        } else {
            keys.unknown = true;
        }
    }
    return keys;
}

// A plain search is enough here: it runs only for objects already flagged as having an unknown
// key, to pick out which members to name in the problem lines.
bool isObjectKey(std::string_view key) {
    return std::any_of(kObjectKeys.begin(), kObjectKeys.end(),
                       [&](const auto& known) { return known.first == key; });
}

// Builds the objects of one file and gathers that file's problems. Calls go in order: buildList
// for each list, then resolveAll, then errors(), since resolving may add further problems through
// the reader. The reader is constructed with references to members of this object, so a Builder
// has to stay at one address.
class Builder {
public:
    Builder(Engine& engine, std::string label)
        : engine_(engine), label_(std::move(label)), fields_(engine, label_, errors_) {}

    // Only top-level objects go into `out`; their descendants are reached through them. A
    // description that gives no object has already left a problem line, so skipping the null loses
    // nothing, and the rest of the list is still built.
    void buildList(const SceneValue& list, const char* key, bool asTemplates, BuiltScene& out) {
        if (!list.isList()) {
            error(label_ + ": \"" + key + "\" must be a list of objects");
            return;
        }
        for (const SceneValue& desc : list.items()) {
            GameObject* root = buildObject(desc, nullptr, "", 1, nullptr, asTemplates);
            if (root != nullptr) {
                (asTemplates ? out.templates : out.roots).push_back(root);
            }
        }
    }

    // Takes the roots and templates of the whole build, not just those of this file, so it has to
    // run after the last buildList of every builder.
    void resolveAll(const BuiltScene& built) { fields_.resolveAll({built.roots, built.templates}); }

    const std::vector<std::string>& errors() const { return errors_; }

private:
    void error(std::string message) { errors_.push_back(std::move(message)); }

    /// How a problem line names an object ("Main.json: object 'Canvas/Start'"); put into words only for a
    /// problem, as most objects have none.
    std::string objectPlace(const std::string& path) const { return label_ + ": object '" + path + "'"; }

    /// `parentPath` is the parent's path with a trailing '/', carried down so that building a deep tree
    /// stays linear; `depth` counts this object's level, 1 for a root.
    GameObject* buildObject(const SceneValue& desc, Transform* parent, const std::string& parentPath,
                            int depth, GameObject* templateRoot, bool asTemplate) {
        // Checked before anything is created, so it also bounds the recursion. An object at
        // exactly kMaxDepth is still built; each of its children is refused with a line of its
        // own.
        if (depth > SceneLoader::kMaxDepth) {
            error(label_ + ": objects under '" + parentPath + "' are nested deeper than " +
                  std::to_string(SceneLoader::kMaxDepth) + " levels");
            return nullptr;
        }
        // From here to the name checks, a failure returns before createDormant, so a refused
        // description leaves no object behind and its children are not visited. After creation, a
        // problem is only noted and building goes on, so that one run reports as many mistakes as
        // possible.
        if (!desc.isObject()) {
            error(label_ + ": an object under '" + parentPath + "' is not a JSON object");
            return nullptr;
        }
        const ObjectKeys keys = objectKeys(desc);
        const SceneValue* nameValue = keys.name;
        if (nameValue == nullptr || !nameValue->isText() || nameValue->text().empty()) {
            error(label_ + ": an object under '" + parentPath + "' has no \"name\" text");
            return nullptr;
        }
        const std::string_view name = nameValue->text();
        // Paths join names with '/', so an object named "A/B" could not be told from a child "B"
        // of an object "A".
        if (name.find('/') != std::string_view::npos) {
            error(label_ + ": object '" + parentPath + std::string(name) + "': names cannot contain '/'");
            return nullptr;
        }
        GameObject& object = engine_.scene().createDormant(std::string(name), parent);
        // The topmost object of a template becomes the template root for its whole subtree, itself
        // included, and is passed down to every component's fields. For scene objects it stays
        // null at all levels.
        if (templateRoot == nullptr && asTemplate) {
            templateRoot = &object;
        }
        const std::string path = parentPath + std::string(name);
        if (keys.unknown) {
            for (const SceneMember& member : desc.members()) {
                if (!isObjectKey(member.key)) {
                    error(objectPlace(path) + ": unknown key \"" + std::string(member.key) + "\"");
                }
            }
        }
        if (const SceneValue* tag = keys.tag) {
            if (!tag->isText()) {
                error(objectPlace(path) + ": \"tag\" must be a text");
            } else if (!engine_.settings().hasTag(tag->text())) {
                error(objectPlace(path) + ": unknown tag '" + std::string(tag->text()) +
                      "' (not in the project settings)");
            } else {
                object.setTag(std::string(tag->text()));
            }
        }
        if (const SceneValue* layer = keys.layer) {
            if (layer->isText()) {
                const int number = engine_.settings().layerByName(layer->text());
                if (number < 0) {
                    error(objectPlace(path) + ": unknown layer '" + std::string(layer->text()) + "'");
                } else {
                    object.setLayer(number);
                }
            } else if (layer->isInteger() && layer->integer() >= 0 && layer->integer() < 32) {
                // The range test works on the signed value: an unsigned number above the signed
                // range wraps to a negative one and is refused too. So 0 and 31 pass, while 32, -1
                // and 3.0 (a floating number, not an integer) end in the problem below.
                object.setLayer(static_cast<int>(layer->integer()));
            } else {
                error(objectPlace(path) + ": \"layer\" must be a layer name or a number 0..31");
            }
        }
        if (const SceneValue* active = keys.active) {
            if (active->isBoolean()) {
                object.setActive(active->boolean());
            } else {
                error(objectPlace(path) + ": \"active\" must be true or false");
            }
        }
        if (const SceneValue* survive = keys.surviveLoad) {
            // The place is checked along with the type, so even `false` is a problem on a child or
            // in a template.
            if (!survive->isBoolean() || parent != nullptr || asTemplate) {
                error(objectPlace(path) + ": \"surviveLoad\" is true or false, on scene root objects only");
            } else if (survive->boolean()) {
                object.markSurviveSceneLoad();
            }
        }
        const SceneValue* position = keys.position;
        const SceneValue* rotation = keys.rotation;
        const SceneValue* scale = keys.scale;
        // These flags are false both for a missing value and for one out of range. The loop below
        // tells the two apart by the null check, and the reading steps skip both, so an
        // out-of-range value gets the range problem alone and not a second one about its shape.
        const bool positionInRange = position != nullptr && !holdsNumberBeyondFloat(*position);
        const bool rotationInRange = rotation != nullptr && !holdsNumberBeyondFloat(*rotation);
        const bool scaleInRange = scale != nullptr && !holdsNumberBeyondFloat(*scale);
        for (const auto& [key, value, inRange] :
             {std::tuple{"position", position, positionInRange},
              std::tuple{"rotation", rotation, rotationInRange}, std::tuple{"scale", scale, scaleInRange}}) {
            if (value != nullptr && !inRange) {
                error(objectPlace(path) + ": \"" + key + "\": " + std::string(kFloatRangeProblem));
            }
        }
        if (positionInRange) {
            if (auto v = readVector3(*position)) {
                object.transform().setLocalPosition(*v);
            } else {
                error(objectPlace(path) + ": \"position\" must be [x, y, z]");
            }
        }
        if (rotationInRange) {
            if (auto q = readRotation(*rotation)) {
                object.transform().setLocalRotation(*q);
            } else {
                error(objectPlace(path) + ": \"rotation\" must be Euler degrees [x, y, z] or [x, y, z, w]");
            }
        }
        if (scaleInRange) {
            if (auto v = readVector3(*scale)) {
                object.transform().setLocalScale(*v);
            } else {
                error(objectPlace(path) + ": \"scale\" must be [x, y, z]");
            }
        }
        if (const SceneValue* components = keys.components) {
            if (!components->isList()) {
                error(objectPlace(path) + ": \"components\" must be a list");
            } else {
                // Components are added in the order of the file's list, and all of an object's own
                // components exist before its first child is built.
                for (const SceneValue& component : components->items()) {
                    buildComponent(object, component, path, templateRoot);
                }
            }
        }
        if (const SceneValue* children = keys.children) {
            if (!children->isList()) {
                error(objectPlace(path) + ": \"children\" must be a list");
            } else {
                const std::string childPath = path + "/";
                for (const SceneValue& child : children->items()) {
                    // The result can be ignored: a built child is already attached through the
                    // parent transform, and a refused one has left its problem line.
                    buildObject(child, &object.transform(), childPath, depth + 1, templateRoot, asTemplate);
                }
            }
        }
        return &object;
    }

    void buildComponent(GameObject& object, const SceneValue& desc, const std::string& path,
                        GameObject* templateRoot) {
        // The type is looked up before the walk over the members, because these are sorted by key:
        // "enabled" and a field such as "speed" come before "type", yet neither can be applied
        // until the component exists.
        const SceneValue* typeValue = desc.find("type");
        if (typeValue == nullptr || !typeValue->isText()) {
            error(objectPlace(path) + ": a component needs a \"type\" text");
            return;
        }
        const std::string_view typeName = typeValue->text();
        const ComponentType* type = ComponentTypes::find(typeName);
        if (type == nullptr) {
            error(objectPlace(path) + ": unknown component type '" + std::string(typeName) + "'");
            return;
        }
        // Once the component is added, a bad field no longer stops it: the remaining members are
        // still read, so that their problems show up as well.
        Behaviour& component = object.addComponent(*type);
        const FieldPlace place{label_, path, typeName, {}};
        // Fields are set in key order, not in the order they are written in the file: "speed" is
        // set before "width" even if the file has them the other way round.
        for (const auto& [key, value] : desc.members()) {
            if (key == "type") {
                continue;
            }
            if (key == "enabled") {
                if (value.isBoolean()) {
                    component.setEnabled(value.boolean());
                } else {
                    error(place.text() + ": \"enabled\" must be true or false");
                }
                continue;
            }
            const FieldInfo* field = type->findField(key);
            if (field == nullptr) {
                error(place.text() + ": unknown field '" + std::string(key) + "'");
                continue;
            }
            fields_.read(*field, field->address(component), value, FieldPlace{label_, path, typeName, key},
                         templateRoot);
            // The optional hook runs right after its own field, whether or not reading it reported
            // a problem. It cannot count on fields whose keys sort later, as those are not set
            // yet.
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
    // Two sets keep it to one line per name. With three roots named "Door", the first enters
    // `seen`, the second is refused there but enters `reported` and gives the line, and the third
    // is refused by both.
    std::set<std::string, std::less<>> seen;
    std::set<std::string, std::less<>> reported;
    for (const GameObject* object : objects) {
        if (!seen.insert(object->name()).second && reported.insert(object->name()).second) {
            problems.push_back(label + ": two " + what + " are named '" + object->name() + "'");
        }
    }
}

} // namespace

// Goes through the shared ParsedSceneFiles when the loader has one and parses directly otherwise.
// The label is passed along for both ways.
Result<std::shared_ptr<const SceneDocument>> SceneLoader::parse(const std::filesystem::path& file,
                                                                const std::string& label) const {
    return parsedFiles_ != nullptr ? parsedFiles_->parse(file, label)
                                   : ParsedSceneFiles::parseUncached(file, label);
}

// Problems name the file by its file name alone, and its includes are looked up in the folder it
// lies in.
Result<BuiltScene> SceneLoader::buildFile(const std::filesystem::path& file) {
    const std::string label = file.filename().string();
    Result<std::shared_ptr<const SceneDocument>> parsed = parse(file, label);
    if (!parsed) {
        return Error{parsed.error()};
    }
    return buildParsed(parsed.value()->root(), label, file.parent_path());
}

Result<BuiltScene> SceneLoader::buildText(std::string_view text, const std::string& label,
                                          const std::filesystem::path& baseDir) {
    Result<std::shared_ptr<const SceneDocument>> parsed = SceneDocument::parse(std::string(text));
    if (!parsed) {
        // SceneDocument::parse knows nothing of the label, so it is put in front here, whereas
        // buildFile passes the label into its parse call and hands the error on unchanged.
        return Error{label + ": " + parsed.error()};
    }
    return buildParsed(parsed.value()->root(), label, baseDir);
}

// All or nothing: the result holds every object, or the error holds the problems and what was
// built is discarded. Included templates are built first, in the order listed, then the file's own
// templates, then its objects. Only a root that is not a JSON object ends the work at once.
Result<BuiltScene> SceneLoader::buildParsed(const SceneValue& root, const std::string& label,
                                            const std::filesystem::path& baseDir) {
    if (!root.isObject()) {
        return Error{label + ": a scene file is a JSON object"};
    }
    // Each file has its own builder, so that a problem names the file it is in.
    std::vector<std::unique_ptr<Builder>> builders;
    BuiltScene built;
    std::vector<std::string> problems;
    // Builders are held by pointer because the vector may reallocate as it grows; a Builder moved
    // that way would leave its reader with references to the old members.
    auto builderFor = [&](const std::string& fileLabel) -> Builder& {
        return *builders.emplace_back(std::make_unique<Builder>(engine_, fileLabel));
    };
    for (const SceneMember& member : root.members()) {
        if (member.key != "objects" && member.key != "templates" && member.key != "include") {
            problems.push_back(label + ": unknown key \"" + std::string(member.key) + "\"");
        }
    }
    if (const SceneValue* includes = root.find("include")) {
        if (!includes->isList()) {
            problems.push_back(label + ": \"include\" must be a list of file names");
        } else {
            for (const SceneValue& name : includes->items()) {
                if (!name.isText()) {
                    problems.push_back(label + ": \"include\" must be a list of file names");
                    continue;
                }
                const std::string includeName(name.text());
                // Includes stay inside the scenes folder.
                if (includeName.find("..") != std::string::npos ||
                    std::filesystem::path(includeName).is_absolute()) {
                    problems.push_back(label + ": include '" + includeName +
                                       "' must be a path inside the scenes folder");
                    continue;
                }
                // Joining an absolute path with `/` would drop baseDir altogether, which the check
                // above prevents.
                const std::filesystem::path includePath = baseDir / includeName;
                Result<std::shared_ptr<const SceneDocument>> included = parse(includePath, includeName);
                if (!included) {
                    problems.push_back(included.error());
                    continue;
                }
                // Only the "templates" of an included file are used. Its own "include" list is not
                // followed, so files that include each other cannot cause an endless loop. A root
                // that is not an object ends up here as well, since find gives null for it.
                const SceneValue* templates = included.value()->root().find("templates");
                if (templates == nullptr) {
                    problems.push_back(includeName + ": an included file holds a \"templates\" list");
                    continue;
                }
                builderFor(includeName).buildList(*templates, "templates", true, built);
            }
        }
    }
    Builder& own = builderFor(label);
    if (const SceneValue* templates = root.find("templates")) {
        own.buildList(*templates, "templates", true, built);
    }
    if (const SceneValue* objects = root.find("objects")) {
        own.buildList(*objects, "objects", false, built);
    }
    // A separate loop after all building, as a field in the first included file may concern an
    // object that came from the last list.
    for (const auto& builder : builders) {
        builder->resolveAll(built);
    }
    // Names are compared across files: a template of the main file and an included one with the
    // same name count as duplicates, reported under the main file's label. Children are not
    // compared, only roots with roots and templates with templates.
    reportDuplicateNames(built.roots, "root objects", label, problems);
    reportDuplicateNames(built.templates, "templates", label, problems);
    // The builders' lines are gathered only now, after resolveAll, so that problems found while
    // resolving are included. They follow the order in which the files were built, with the main
    // file last.
    for (const auto& builder : builders) {
        for (const std::string& problem : builder->errors()) {
            problems.push_back(problem);
        }
    }
    if (!problems.empty()) {
        // `built` lists only topmost objects, including those whose own fields or children had
        // problems, because buildObject still returns an object once it has been created.
        for (GameObject* object : built.roots) {
            engine_.scene().discardDormant(*object);
        }
        for (GameObject* object : built.templates) {
            engine_.scene().discardDormant(*object);
        }
        std::string message;
        for (const std::string& problem : problems) {
            // The line break goes before each problem except the first, so the message has no
            // trailing one.
            message += (message.empty() ? "" : "\n") + problem;
        }
        return Error{message};
    }
    return built;
}

} // namespace orbit
