/*
 * Turns scene JSON into dormant game objects, sets single fields of live components from JSON, and
 * turns fields back into JSON. Reading runs in two passes: Builder creates objects and components
 * and reads plain values while queuing references and bindings, then resolves that queue once the
 * objects exist. After the JSON has parsed, mistakes are collected instead of stopping at the
 * first; a scene load with at least one discards what it built and returns them joined in one
 * message. The writing half gives references as paths and rotations as Euler angles, forms the
 * reading half accepts.
 */
#include "platform/SceneLoader.h"

#include "platform/Engine.h"
#include "platform/ParsedSceneFiles.h"
#include "platform/Reflection.h"
#include "platform/Scene.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace orbit {
namespace {

using json = nlohmann::json;

// Gives the tail of an error sentence: readElement puts it after "must be" and readField after
// "must be a list of", so a text for a new kind has to read well in both places.
std::string kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Float:
        return "a number";
    case FieldKind::Int:
        return "a whole number";
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::String:
        return "a text";
    case FieldKind::Vector2:
        return "a vector [x, y]";
    case FieldKind::Vector3:
        return "a vector [x, y, z]";
    case FieldKind::Color:
        return "a colour [r, g, b, a] or \"#RRGGBB\"";
    case FieldKind::Quaternion:
        return "a rotation [x, y, z] (Euler degrees) or [x, y, z, w]";
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef:
        return "an object path or null";
    case FieldKind::Binding:
        return "a binding {\"object\", \"component\", \"method\"}";
    case FieldKind::Custom:
        return "a value of the field's own kind";
    }
    // The switch has no default, so a compiler that checks enum switches can point at a kind left
    // out. This line answers for a value outside the listed ones.
    return "a value";
}

// Accepts an array or an object with axis keys, and gives nullopt when the count is outside
// minCount..maxCount or an entry is not a number. Callers can therefore index up to minCount
// without checking again.
std::optional<std::vector<float>> numbers(const json& value, std::size_t minCount, std::size_t maxCount) {
    if (value.is_object()) {
        std::vector<float> result;
        for (const char* axis : {"x", "y", "z", "w"}) {
            if (value.contains(axis)) {
                if (!value[axis].is_number()) {
                    return std::nullopt;
                }
                result.push_back(value[axis].get<float>());
            } else {
                break;
            }
        }
        // Comparing with value.size() turns away a gap or a stray key. With two numbers wanted,
        // {"x": 1, "y": 2, "w": 4} stops at the absent z with two numbers read, but the object has
        // three keys, so it is refused.
        if (result.size() < minCount || result.size() > maxCount || result.size() != value.size()) {
            return std::nullopt;
        }
        return result;
    }
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        return std::nullopt;
    }
    std::vector<float> result;
    for (const json& n : value) {
        if (!n.is_number()) {
            return std::nullopt;
        }
        result.push_back(n.get<float>());
    }
    return result;
}

std::optional<Vector3> readVector3(const json& value) {
    auto n = numbers(value, 3, 3);
    return n ? std::optional<Vector3>(Vector3((*n)[0], (*n)[1], (*n)[2])) : std::nullopt;
}

// The count picks the meaning: three numbers are Euler degrees, four are x, y, z, w. Four are
// scaled to unit length because turning a vector assumes a unit quaternion; [0, 0, 0, 2] becomes
// the identity, and so does [0, 0, 0, 0].
std::optional<Quaternion> readRotation(const json& value) {
    auto n = numbers(value, 3, 4);
    if (!n) {
        return std::nullopt;
    }
    if (n->size() == 3) {
        return Quaternion::Euler((*n)[0], (*n)[1], (*n)[2]);
    }
    Quaternion q;
    q.x = (*n)[0];
    q.y = (*n)[1];
    q.z = (*n)[2];
    q.w = (*n)[3];
    return q.normalized();
}

/// A reference found in the file, resolved once every object exists.
struct PendingReference {
    // The error prefix is completed while the file is being read, because resolve() has no other
    // record of which object held the field.
    std::string where;
    const FieldInfo* field = nullptr;
    // Address of the field or list element to fill in. It must stay valid until resolve() writes
    // through it, so nothing may resize the list in between.
    void* element = nullptr;
    std::string path;
    // Root of the template the reference was found in, or null for a scene object. findPath looks
    // there first.
    GameObject* templateRoot = nullptr;
    std::string component; ///< bindings: the component type on the target object
    std::string method;    ///< bindings: the method name
};

// Gathers errors and pending references over several calls. Either call buildList() for each list
// and then resolveAll() once, or call assign() alone for one field; afterwards errors() tells
// whether it worked. None of these calls throws or returns a failure for a wrong value, so a
// caller that skips errors() would miss it.
class Builder {
public:
    Builder(Engine& engine, std::string label)
        : engine_(engine), label_(std::move(label)), resolver_(engine, label_) {}

    void buildList(const json& list, const char* key, bool asTemplates, BuiltScene& out) {
        if (!list.is_array()) {
            error(label_ + ": \"" + key + "\" must be a list of objects");
            return;
        }
        for (const json& desc : list) {
            GameObject* root = buildObject(desc, nullptr, nullptr, asTemplates);
            // A null root has already been reported by buildObject, so here it is only left out of
            // the list.
            if (root != nullptr) {
                (asTemplates ? out.templates : out.roots).push_back(root);
            }
        }
    }

    /// Reads a single field of a live component; references resolve against the running scene's roots.
    void assign(const FieldInfo& field, void* address, const json& value, const std::string& where) {
        readField(field, address, value, where, nullptr);
        // resolveAll works on a BuiltScene, so the running roots and templates are put into one.
        // readField got no template root above, so a plain path starts from a scene root even when
        // the component itself sits in a template.
        BuiltScene running;
        for (Transform* root : engine_.scene().rootTransforms()) {
            running.roots.push_back(&root->gameObject());
        }
        running.templates = engine_.scene().templates();
        resolveAll(running);
    }

    // The queue is not emptied, so a second call would resolve, and report, the same entries
    // again.
    void resolveAll(const BuiltScene& built) {
        for (const PendingReference& pending : pending_) {
            resolve(pending, built);
        }
    }

    const std::vector<std::string>& errors() const { return errors_; }

private:
    void error(std::string message) { errors_.push_back(std::move(message)); }

    // Creates one object and, by recursion, its children. A missing or bad name returns null
    // before anything is created and skips the whole subtree. Later mistakes are only recorded and
    // the object is still returned, so one load reports many of them and buildParsed has the root
    // in hand to discard.
    GameObject* buildObject(const json& desc, Transform* parent, GameObject* templateRoot, bool asTemplate) {
        const std::string parentPath = parent != nullptr ? parent->gameObject().path() + "/" : "";
        if (!desc.is_object()) {
            error(label_ + ": an object under '" + parentPath + "' is not a JSON object");
            return nullptr;
        }
        if (!desc.contains("name") || !desc["name"].is_string() || desc["name"].get<std::string>().empty()) {
            error(label_ + ": an object under '" + parentPath + "' has no \"name\" text");
            return nullptr;
        }
        const std::string name = desc["name"].get<std::string>();
        // findPath splits at '/', so a root named "a/b" would be looked up as child b of root a
        // and never found.
        if (name.find('/') != std::string::npos) {
            error(label_ + ": object '" + parentPath + name + "': names cannot contain '/'");
            return nullptr;
        }
        GameObject& object = engine_.scene().createDormant(name, parent);
        // The outermost object of a template becomes the template root for its whole subtree.
        // Children receive it non-null and so cannot replace it, and for scene objects it stays
        // null.
        if (templateRoot == nullptr && asTemplate) {
            templateRoot = &object;
        }
        // Each level adds to this prefix, so a message can end up as "main.json: object 'Door':
        // component 'Hinge' field 'speeds' [2]: must be a number".
        const std::string where = label_ + ": object '" + object.path() + "'";
        static const std::set<std::string, std::less<>> known = {
            "name",     "tag",   "layer",       "active",     "position",
            "rotation", "scale", "surviveLoad", "components", "children"};
        // Without this check a misspelt key such as "postion" would be passed over in silence and
        // the object would keep its default position.
        for (const auto& [key, value] : desc.items()) {
            if (!known.contains(key)) {
                error(where + ": unknown key \"" + key + "\"");
            }
        }
        if (desc.contains("tag")) {
            const json& tag = desc["tag"];
            if (!tag.is_string()) {
                error(where + ": \"tag\" must be a text");
            } else if (!engine_.settings().hasTag(tag.get<std::string>())) {
                error(where + ": unknown tag '" + tag.get<std::string>() + "' (not in the project settings)");
            } else {
                object.setTag(tag.get<std::string>());
            }
        }
        if (desc.contains("layer")) {
            const json& layer = desc["layer"];
            if (layer.is_string()) {
                // A negative number is the settings' answer for an unknown name, so it must not
                // reach setLayer().
                const int number = engine_.settings().layerByName(layer.get<std::string>());
                if (number < 0) {
                    error(where + ": unknown layer '" + layer.get<std::string>() + "'");
                } else {
                    object.setLayer(number);
                }
            } else if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
                object.setLayer(layer.get<int>());
            } else {
                error(where + ": \"layer\" must be a layer name or a number 0..31");
            }
        }
        if (desc.contains("active")) {
            if (desc["active"].is_boolean()) {
                object.setActive(desc["active"].get<bool>());
            } else {
                error(where + ": \"active\" must be true or false");
            }
        }
        if (desc.contains("surviveLoad")) {
            // The key itself is refused on children and in templates, even when its value is
            // false.
            if (!desc["surviveLoad"].is_boolean() || parent != nullptr || asTemplate) {
                error(where + ": \"surviveLoad\" is true or false, on scene root objects only");
            } else if (desc["surviveLoad"].get<bool>()) {
                object.markSurviveSceneLoad();
            }
        }
        if (desc.contains("position")) {
            // Position, rotation and scale are local, that is relative to the parent. A key left
            // out leaves what createDormant() set.
            if (auto v = readVector3(desc["position"])) {
                object.transform().setLocalPosition(*v);
            } else {
                error(where + ": \"position\" must be [x, y, z]");
            }
        }
        if (desc.contains("rotation")) {
            if (auto q = readRotation(desc["rotation"])) {
                object.transform().setLocalRotation(*q);
            } else {
                error(where + ": \"rotation\" must be Euler degrees [x, y, z] or [x, y, z, w]");
            }
        }
        if (desc.contains("scale")) {
            if (auto v = readVector3(desc["scale"])) {
                object.transform().setLocalScale(*v);
            } else {
                error(where + ": \"scale\" must be [x, y, z]");
            }
        }
        if (desc.contains("components")) {
            if (!desc["components"].is_array()) {
                error(where + ": \"components\" must be a list");
            } else {
                for (const json& component : desc["components"]) {
                    buildComponent(object, component, where, templateRoot);
                }
            }
        }
        if (desc.contains("children")) {
            if (!desc["children"].is_array()) {
                error(where + ": \"children\" must be a list");
            } else {
                for (const json& child : desc["children"]) {
                    // The result is not needed: a failed child is already in errors_, and a good
                    // one is reached through its parent. Only roots are listed in BuiltScene.
                    buildObject(child, &object.transform(), templateRoot, asTemplate);
                }
            }
        }
        return &object;
    }

    // Adds one component and fills the fields the file names, leaving the others untouched. The
    // type is looked up before addComponent(), so an unknown type adds nothing to the object.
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
        // json keeps object keys in a sorted map, so fields are set in alphabetical order, not in
        // the order of the file. A field must not count on another one having been set before it.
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
            readField(*field, field->address(component), value, where + " field '" + key + "'", templateRoot);
        }
    }

    void readField(const FieldInfo& field, void* address, const json& value, const std::string& where,
                   GameObject* templateRoot) {
        if (!field.isList) {
            readElement(field, address, value, where, templateRoot);
            return;
        }
        if (!value.is_array()) {
            error(where + ": must be a list of " + kindName(field.kind));
            return;
        }
        // The list gets its full size before an element address is taken. Growing it step by step
        // could move its storage and leave addresses already queued in pending_ dangling. A wrong
        // element is reported and the rest are still read.
        field.listResize(address, value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            readElement(field, field.listAt(address, i), value[i], where + " [" + std::to_string(i) + "]",
                        templateRoot);
        }
    }

    // The casts rely on field.kind alone: element has to point at exactly the type that kind
    // stands for, since a void pointer carries nothing to check against. Errors are recorded, not
    // returned, so callers carry on with the next element or field.
    void readElement(const FieldInfo& field, void* element, const json& value, const std::string& where,
                     GameObject* templateRoot) {
        auto wrongKind = [&] { error(where + ": must be " + kindName(field.kind)); };
        switch (field.kind) {
        case FieldKind::Float:
            if (!value.is_number()) {
                return wrongKind();
            }
            *static_cast<float*>(element) = value.get<float>();
            return;
        case FieldKind::Int: {
            if (!value.is_number()) {
                return wrongKind();
            }
            const double number = value.get<double>();
            // 3.0 is accepted as 3 and 3.5 is refused. The range test has to come before the cast,
            // which is undefined for a double that does not fit an int; being symmetric, it also
            // refuses -2147483648.
            if (std::floor(number) != number || std::abs(number) > 2147483647.0) {
                return wrongKind();
            }
            *static_cast<int*>(element) = static_cast<int>(number);
            return;
        }
        case FieldKind::Bool:
            if (!value.is_boolean()) {
                return wrongKind();
            }
            *static_cast<bool*>(element) = value.get<bool>();
            return;
        case FieldKind::String:
            if (!value.is_string()) {
                return wrongKind();
            }
            *static_cast<std::string*>(element) = value.get<std::string>();
            return;
        case FieldKind::Vector2: {
            auto n = numbers(value, 2, 2);
            if (!n) {
                return wrongKind();
            }
            *static_cast<Vector2*>(element) = Vector2((*n)[0], (*n)[1]);
            return;
        }
        case FieldKind::Vector3: {
            auto v = readVector3(value);
            if (!v) {
                return wrongKind();
            }
            *static_cast<Vector3*>(element) = *v;
            return;
        }
        case FieldKind::Color: {
            std::optional<Color> color;
            if (value.is_string()) {
                color = Color::FromHex(value.get<std::string>());
            } else if (auto n = numbers(value, 3, 4)) {
                // Three numbers mean an opaque colour: [1, 0, 0] is stored with alpha 1.
                color = Color((*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.0f);
            }
            if (!color) {
                return wrongKind();
            }
            *static_cast<Color*>(element) = *color;
            return;
        }
        case FieldKind::Quaternion: {
            auto q = readRotation(value);
            if (!q) {
                return wrongKind();
            }
            *static_cast<Quaternion*>(element) = *q;
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
            if (value.is_null()) {
                return;
            }
            if (!value.is_string()) {
                return wrongKind();
            }
            // The target may be built later than this field, so only its path is queued here. An
            // empty text is not queued and therefore raises no error.
            if (!value.get<std::string>().empty()) {
                pending_.push_back({where, &field, element, value.get<std::string>(), templateRoot, {}, {}});
            }
            return;
        case FieldKind::Binding: {
            if (!value.is_object() || !value.contains("object") || !value["object"].is_string() ||
                !value.contains("component") || !value["component"].is_string() ||
                !value.contains("method") || !value["method"].is_string()) {
                return wrongKind();
            }
            auto* binding = static_cast<MethodBinding*>(element);
            // The method name and argument are stored at once. The target is filled in by
            // resolve(), which also checks that the component type has the method.
            binding->method = value["method"].get<std::string>();
            if (value.contains("argument")) {
                if (!value["argument"].is_string()) {
                    return wrongKind();
                }
                binding->argument = value["argument"].get<std::string>();
            }
            pending_.push_back({where, &field, element, value["object"].get<std::string>(), templateRoot,
                                value["component"].get<std::string>(), binding->method});
            return;
        }
        case FieldKind::Custom: {
            // The codec reports trouble as text, and an empty text means the value was read.
            const std::string problem = field.codec->read(element, value, resolver_);
            if (!problem.empty()) {
                error(where + ": " + problem);
            }
            return;
        }
        }
    }

    // Returns the object a path names, or null. A "template:" path looks only at template roots.
    // Other paths try the template holding the reference, then the built roots, then roots kept
    // from the previous scene. The first match wins, so this order decides between objects of the
    // same name.
    GameObject* findPath(const std::string& path, GameObject* templateRoot, const BuiltScene& built) {
        constexpr std::string_view kTemplatePrefix = "template:";
        if (path.starts_with(kTemplatePrefix)) {
            const std::string_view name = std::string_view(path).substr(kTemplatePrefix.size());
            for (GameObject* t : built.templates) {
                if (t->name() == name) {
                    return t;
                }
            }
            return nullptr;
        }
        // "Door/Frame/Handle" splits into root name "Door" and rest "Frame/Handle". Without a
        // slash find() gives npos, substr() then takes the whole text as the root name, and the
        // empty rest stands for the root itself.
        const std::size_t slash = path.find('/');
        const std::string_view rootName = std::string_view(path).substr(0, slash);
        const std::string_view rest =
            slash == std::string::npos ? std::string_view{} : std::string_view(path).substr(slash + 1);
        auto within = [&](GameObject* root) -> GameObject* {
            if (root->name() != rootName) {
                return nullptr;
            }
            Transform* found = rest.empty() ? &root->transform() : root->transform().find(rest);
            return found != nullptr ? &found->gameObject() : nullptr;
        };
        // Trying the own template first lets its parts refer to each other even when a scene root
        // shares the template's name.
        if (templateRoot != nullptr) {
            if (GameObject* found = within(templateRoot)) {
                return found;
            }
        }
        // A root with the right name that lacks the rest of the path does not end the search: of
        // two roots called "Door", the second is tried as well.
        for (GameObject* root : built.roots) {
            if (GameObject* found = within(root)) {
                return found;
            }
        }
        // Objects kept from the previous scene can be referred to as well.
        for (Transform* root : engine_.scene().rootTransforms()) {
            // Roots without this mark are passed over, so they can be named only when they are in
            // built.roots, as they are in assign().
            if (root->gameObject().survivesSceneLoad()) {
                if (GameObject* found = within(&root->gameObject())) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    void resolve(const PendingReference& pending, const BuiltScene& built) {
        GameObject* target = findPath(pending.path, pending.templateRoot, built);
        if (target == nullptr) {
            error(pending.where + ": reference '" + pending.path + "' names no object");
            return;
        }
        EntityRegistry& registry = engine_.registry();
        switch (pending.field->kind) {
        case FieldKind::ObjectRef:
            *static_cast<Ref<GameObject>*>(pending.element) = target->ref();
            return;
        // The reference carries the id of the object that owns the transform, so it reads as empty
        // once that object is gone.
        case FieldKind::TransformRef:
            *static_cast<Ref<Transform>*>(pending.element) =
                Ref<Transform>(&registry, target->id(), &target->transform());
            return;
        case FieldKind::ComponentRef: {
            // Null means the target has no component that fits this field. The type lookup that
            // follows only serves the message and may fail too, in which case the text says
            // "such".
            Behaviour* component = pending.field->pick(*target);
            if (component == nullptr) {
                const ComponentType* type = ComponentTypes::find(pending.field->targetType);
                error(pending.where + ": object '" + pending.path + "' has no " +
                      (type != nullptr ? "'" + type->name + "'" : std::string("such")) + " component");
                return;
            }
            pending.field->assignComponent(pending.element, component);
            return;
        }
        case FieldKind::Binding: {
            const ComponentType* type = ComponentTypes::find(pending.component);
            Behaviour* component = nullptr;
            if (type != nullptr) {
                // Types are compared by pointer, so only a component whose type() is this very
                // entry counts. If the object has several, the first is bound.
                for (const auto& candidate : target->components()) {
                    if (candidate->type() == type) {
                        component = candidate.get();
                        break;
                    }
                }
            }
            if (component == nullptr) {
                error(pending.where + ": object '" + pending.path + "' has no '" + pending.component +
                      "' component");
                return;
            }
            // component can only have been set inside the null check on type, so type is not null
            // here.
            if (type->findMethod(pending.method) == nullptr) {
                error(pending.where + ": '" + pending.component + "' has no bindable method '" +
                      pending.method + "'");
                return;
            }
            static_cast<MethodBinding*>(pending.element)->target = component->ref();
            return;
        }
        // readElement queues only the reference kinds and bindings, so other kinds do not get this
        // far. A new kind that is queued needs its own case above, or it would be dropped without
        // an error.
        default:
            return;
        }
    }

    Engine& engine_;
    std::string label_;
    // Must stay declared after label_: members are initialised in declaration order, and the
    // constructor hands label_ to this one.
    ReferenceResolver resolver_;
    std::vector<PendingReference> pending_;
    std::vector<std::string> errors_;
};

} // namespace

// The bare file name labels the messages, while the file's folder becomes the base for its
// includes. Both ways of parsing give a shared pointer, and parsed holds it, so the document lives
// until buildParsed() has returned.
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

// baseDir is only used to find files named in an "include" list. Malformed JSON comes back as an
// Error carrying the parser's own message.
Result<BuiltScene> SceneLoader::buildText(std::string_view text, const std::string& label,
                                          const std::filesystem::path& baseDir) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return Error{label + ": not valid JSON: " + e.what()};
    }
    return buildParsed(root, label, baseDir);
}

// Builds the scene as a whole or fails as a whole. Included templates are built first, then the
// file's own, then the objects. As findPath takes the first match, "template:Enemy" means the
// included Enemy when both an include and this file define one.
Result<BuiltScene> SceneLoader::buildParsed(const json& root, const std::string& label,
                                            const std::filesystem::path& baseDir) {
    if (!root.is_object()) {
        return Error{label + ": a scene file is a JSON object"};
    }
    Builder builder(engine_, label);
    BuiltScene built;
    // Mistakes at the top level and in the include list go here, while those found inside objects
    // stay in the builder. Both are merged after resolving, so the top-level ones come first in
    // the message.
    std::vector<std::string> problems;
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
                    // An absolute name would make operator/ drop baseDir altogether. The ".." test
                    // looks at the text, not at path parts, so a name like "a..b.json" is refused
                    // as well.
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
                // Only the templates of an included file are read. An "include" list inside it is
                // not followed, so files that include each other cannot cause a loop.
                builder.buildList(includedRoot["templates"], "templates", true, built);
            }
        }
    }
    if (root.contains("templates")) {
        builder.buildList(root["templates"], "templates", true, built);
    }
    if (root.contains("objects")) {
        builder.buildList(root["objects"], "objects", false, built);
    }
    // Has to come after the last buildList() call, because a reference in a template may name an
    // object that is built later. Errors found here count like those from building, so
    // builder.errors() is read only afterwards.
    builder.resolveAll(built);
    for (const std::string& problem : builder.errors()) {
        problems.push_back(problem);
    }
    if (!problems.empty()) {
        // One problem is enough to get here, even just an unknown top-level key, and then
        // everything built is given up. The two lists hold roots only, so each tree is discarded
        // once, through its root.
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

namespace orbit {

// Sets one field of a live component by name, with the same reading rules as a scene file. A
// component without a registered type is treated like one that lacks the field.
Status setFieldFromJson(Engine& engine, Behaviour& component, std::string_view fieldName, const json& value) {
    const ComponentType* type = component.type();
    const FieldInfo* field = type != nullptr ? type->findField(fieldName) : nullptr;
    const std::string where = "object '" + component.gameObject().path() + "': component '" +
                              std::string(component.typeName()) + "' field '" + std::string(fieldName) + "'";
    if (field == nullptr) {
        return Error{where + ": unknown field"};
    }
    Builder builder(engine, "script");
    builder.assign(*field, field->address(component), value, where);
    if (!builder.errors().empty()) {
        // Only the first message is returned, and nothing is rolled back: for the number list [1,
        // "a", 3] the call fails on the second element, yet the list has been resized and 1 and 3
        // are written.
        return Error{builder.errors().front()};
    }
    return {};
}

namespace {

// Gives the path text for an object or transform reference, and an empty text for a dead one. kind
// must match what element points at, because it selects the cast.
std::string refPath(const RefBase& ref, FieldKind kind, void* element) {
    if (!ref.alive()) {
        return {};
    }
    switch (kind) {
    case FieldKind::ObjectRef: {
        GameObject* object = static_cast<Ref<GameObject>*>(element)->get();
        // A dormant object without a parent is written as "template:Name", the form findPath looks
        // up among the templates. Others get their plain path.
        return object->dormant() && object->transform().parent() == nullptr ? "template:" + object->name()
                                                                            : object->path();
    }
    case FieldKind::TransformRef:
        return static_cast<Ref<Transform>*>(element)->get()->gameObject().path();
    default:
        return {};
    }
}

// The inverse of readElement, with the same demand that field.kind matches the type behind
// element.
void elementToJson(const FieldInfo& field, void* element, json& out) {
    switch (field.kind) {
    case FieldKind::Float:
        // json stores the float as a double, so 0.1f is written as 0.10000000149011612.
        out = *static_cast<float*>(element);
        return;
    case FieldKind::Int:
        out = *static_cast<int*>(element);
        return;
    case FieldKind::Bool:
        out = *static_cast<bool*>(element);
        return;
    case FieldKind::String:
        out = *static_cast<std::string*>(element);
        return;
    case FieldKind::Vector2: {
        const auto& v = *static_cast<Vector2*>(element);
        out = json::array({v.x, v.y});
        return;
    }
    case FieldKind::Vector3: {
        const auto& v = *static_cast<Vector3*>(element);
        out = json::array({v.x, v.y, v.z});
        return;
    }
    case FieldKind::Color: {
        const auto& c = *static_cast<Color*>(element);
        out = json::array({c.r, c.g, c.b, c.a});
        return;
    }
    case FieldKind::Quaternion: {
        // Three numbers are what readRotation takes as Euler degrees, and eulerAngles() gives
        // angles that Euler() turns back into this rotation.
        const Vector3 e = static_cast<Quaternion*>(element)->eulerAngles();
        out = json::array({e.x, e.y, e.z});
        return;
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef: {
        const auto& ref = *static_cast<RefBase*>(element);
        // Both arms are json so that a dead reference becomes a JSON null; with a string on one
        // side, nullptr would be converted to text.
        out = ref.alive() ? json(refPath(ref, field.kind, element)) : json(nullptr);
        return;
    }
    case FieldKind::ComponentRef: {
        const auto& ref = *static_cast<Ref<Behaviour>*>(element);
        if (Behaviour* component = ref.get()) {
            out = component->gameObject().path();
        } else {
            out = nullptr;
        }
        return;
    }
    case FieldKind::Binding: {
        const auto& binding = *static_cast<MethodBinding*>(element);
        if (Behaviour* target = binding.target.get()) {
            // json turns a list made up of pairs that start with a string into an object, so this
            // gives the three keys that readElement requires of a binding.
            out = {{"object", target->gameObject().path()},
                   {"component", target->typeName()},
                   {"method", binding.method}};
        } else {
            out = nullptr;
        }
        return;
    }
    case FieldKind::Custom:
        field.codec->write(element, out);
        return;
    }
}

} // namespace

void fieldToJson(const FieldInfo& field, void* address, json& out) {
    if (!field.isList) {
        elementToJson(field, address, out);
        return;
    }
    // Set before the loop so that an empty list is written as [] and whatever out held before is
    // dropped.
    out = json::array();
    const std::size_t count = field.listSize(address);
    for (std::size_t i = 0; i < count; ++i) {
        json element;
        elementToJson(field, field.listAt(address, i), element);
        out.push_back(std::move(element));
    }
}

} // namespace orbit
