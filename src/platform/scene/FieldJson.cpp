/*
 * Moves component fields between scene values or JSON and their typed storage, choosing the
 * conversion by the field's kind. Reading has two phases: read() stores plain values at once and
 * queues references by path, and resolveAll() later looks those paths up, when the objects they
 * name exist. Between the two, the queue holds raw addresses of field elements, so neither the
 * component nor its lists may move or change size. Problems are collected as texts that name the
 * place, and reading carries on after them. setFieldFromJson runs both phases for one field of a
 * live component, and fieldToJson goes the other way.
 */
#include "platform/scene/FieldJson.h"

#include "platform/NumberText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneDocument.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace orbit {

using json = nlohmann::json;

namespace {

// The wording has to fit after both "must be" and "must be a list of", since the error messages
// put it in either place.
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
    return "a value";
}

/// The two to four numbers of a vector, colour or rotation.
struct Numbers {
    std::array<float, 4> values{};
    std::size_t count = 0;
    float operator[](std::size_t i) const { return values[i]; }
    std::size_t size() const { return count; }
};

/// [x, y, ...] or {"x": ..., "y": ...} with `minCount` to `maxCount` numbers (at most 4).
std::optional<Numbers> numbers(const SceneValue& value, std::size_t minCount, std::size_t maxCount) {
    Numbers result;
    if (value.isObject()) {
        // Axes are taken in order up to the first one missing, and the count is then compared with
        // the object's size. So {"x": 1, "z": 3} counts one number against two members and is
        // refused, as is any object with a key other than these four.
        for (const char* axis : {"x", "y", "z", "w"}) {
            const SceneValue* number = value.find(axis);
            if (number == nullptr) {
                break;
            }
            if (!number->isNumber()) {
                return std::nullopt;
            }
            result.values[result.count++] = number->numberAsFloat();
        }
        if (result.count < minCount || result.count > maxCount || result.count != value.size()) {
            return std::nullopt;
        }
        return result;
    }
    // The length is checked before the loop because the result has room for four numbers only.
    if (!value.isList() || value.size() < minCount || value.size() > maxCount) {
        return std::nullopt;
    }
    for (const SceneValue& n : value.items()) {
        if (!n.isNumber()) {
            return std::nullopt;
        }
        result.values[result.count++] = n.numberAsFloat();
    }
    return result;
}

} // namespace

// Looks at the value itself and at its direct elements and members, not deeper, which is enough
// for a number, a vector, a colour or a rotation. For example 1e39 is beyond the float limit of
// about 3.4e38, so both 1e39 and [0, 1e39] give true.
bool holdsNumberBeyondFloat(const SceneValue& value) {
    auto beyond = [](const SceneValue& number) {
        // Written as a negated "within the limit" so that NaN, for which every comparison is
        // false, counts as beyond it too.
        return number.isNumber() &&
               !(std::abs(number.number()) <= static_cast<double>(std::numeric_limits<float>::max()));
    };
    if (beyond(value)) {
        return true;
    }
    for (const SceneValue& element : value.items()) {
        if (beyond(element)) {
            return true;
        }
    }
    for (const SceneMember& member : value.members()) {
        if (beyond(member.value)) {
            return true;
        }
    }
    return false;
}

std::optional<Vector3> readVector3(const SceneValue& value) {
    auto n = numbers(value, 3, 3);
    return n ? std::optional<Vector3>(Vector3((*n)[0], (*n)[1], (*n)[2])) : std::nullopt;
}

// The count of numbers picks the meaning: three are Euler angles, four are the quaternion's own
// components.
std::optional<Quaternion> readRotation(const SceneValue& value) {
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
    // Four numbers from a file need not have length one, so they are scaled to it: [0, 0, 0, 2]
    // becomes [0, 0, 0, 1].
    return q.normalized();
}

// Errors are appended to the caller's list, which therefore has to outlive the reader.
FieldReader::FieldReader(Engine& engine, const std::string& label, std::vector<std::string>& errors)
    : engine_(engine), resolver_(engine, label), errors_(errors) {}

void FieldReader::error(std::string message) {
    errors_.push_back(std::move(message));
}

// The second phase of reading. Call it once the objects in `scope` are built, while the elements
// passed to read() are still at the same addresses. A reference that fails is reported and the
// rest are still resolved. Emptying the queue afterwards keeps a later call from writing through
// old addresses.
void FieldReader::resolveAll(const References& scope) {
    for (const PendingReference& pending : pending_) {
        resolve(pending, scope);
    }
    pending_.clear();
}

// Builds the start of an error message, leaving out the parts that are not set. With all of them
// it reads like: level.json: object 'Yard/Gate': component 'Door' field 'stops' [2].
std::string FieldPlace::text() const {
    std::string out;
    if (!file.empty()) {
        out.append(file).append(": ");
    }
    out.append("object '").append(object).append("': component '").append(component).append("'");
    if (!field.empty()) {
        out.append(" field '").append(field).append("'");
    }
    // kWhole marks a place that is the whole field rather than one element of a list.
    if (index != kWhole) {
        out.append(" [").append(std::to_string(index)).append("]");
    }
    return out;
}

void FieldReader::read(const FieldInfo& field, void* address, const SceneValue& value,
                       const FieldPlace& where, GameObject* templateRoot) {
    if (!field.isList) {
        readElement(field, address, value, where, templateRoot);
        return;
    }
    // Refused before the resize, so a value that is not a list leaves the field's present contents
    // alone.
    if (!value.isList()) {
        error(where.text() + ": must be a list of " + kindName(field.kind));
        return;
    }
    // The list gets its final size before any element is read: readElement may queue an element's
    // address for resolveAll, and a later resize could move the elements away from it.
    field.listResize(address, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        readElement(field, field.listAt(address, i), value.items()[i], where.element(i), templateRoot);
    }
}

// Converts one value and stores it in `element`, which must point to the C++ type that belongs to
// the field's kind, as the casts below do not check it. A value that does not fit is reported and
// the call returns normally, so a list goes on with its next element.
void FieldReader::readElement(const FieldInfo& field, void* element, const SceneValue& value,
                              const FieldPlace& where, GameObject* templateRoot) {
    auto wrongKind = [&] { error(where.text() + ": must be " + kindName(field.kind)); };
    const bool floatValued = field.kind == FieldKind::Float || field.kind == FieldKind::Vector2 ||
                             field.kind == FieldKind::Vector3 || field.kind == FieldKind::Color ||
                             field.kind == FieldKind::Quaternion;
    // Comes before the switch, so that no number is narrowed to float until it is known to fit. A
    // colour given as text holds no number and passes through.
    if (floatValued && holdsNumberBeyondFloat(value)) {
        error(where.text() + ": " + std::string(kFloatRangeProblem));
        return;
    }
    switch (field.kind) {
    case FieldKind::Float:
        if (!value.isNumber()) {
            return wrongKind();
        }
        *static_cast<float*>(element) = value.numberAsFloat();
        return;
    case FieldKind::Int: {
        if (!value.isNumber()) {
            return wrongKind();
        }
        const double number = value.number();
        // Whole numbers are judged by value, not by spelling: 3.0 is accepted and 3.5 is not. NaN
        // differs from itself and is refused here as well.
        if (std::floor(number) != number) {
            return wrongKind();
        }
        // Has to come before the cast, because converting a double outside the range of int is
        // undefined behaviour. Both limits are exact as doubles, so the two end values themselves
        // are accepted.
        if (number < static_cast<double>(std::numeric_limits<int>::min()) ||
            number > static_cast<double>(std::numeric_limits<int>::max())) {
            error(where.text() + ": must be a whole number from -2147483648 to 2147483647; " +
                  NumberText(number) + " is out of range");
            return;
        }
        *static_cast<int*>(element) = static_cast<int>(number);
        return;
    }
    case FieldKind::Bool:
        if (!value.isBoolean()) {
            return wrongKind();
        }
        *static_cast<bool*>(element) = value.boolean();
        return;
    case FieldKind::String:
        if (!value.isText()) {
            return wrongKind();
        }
        *static_cast<std::string*>(element) = value.text();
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
        // Text is read as a hex colour, anything else as three or four numbers with alpha 1 when
        // the fourth is absent. Numbers that do not fit leave `color` empty and end in the shared
        // error below.
        if (value.isText()) {
            color = Color::FromHex(value.text());
        } else if (auto n = numbers(value, 3, 4)) {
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
        // Null and the empty text both mean "no reference": nothing is queued and nothing is
        // reported.
        if (value.isNull()) {
            return;
        }
        if (!value.isText()) {
            return wrongKind();
        }
        if (!value.text().empty()) {
            // The named object may not have been built yet, so only its path is noted here. The
            // place is turned into text now, since it is needed again if the lookup fails.
            pending_.push_back(
                {where.text(), &field, element, std::string(value.text()), templateRoot, {}, {}});
        }
        return;
    case FieldKind::Binding: {
        const SceneValue* object = value.find("object");
        const SceneValue* component = value.find("component");
        const SceneValue* method = value.find("method");
        const SceneValue* argument = value.find("argument");
        // Object, component and method are required texts, while the argument may be left out. The
        // method name and argument are stored during this first phase, and the target follows in
        // resolve().
        if (object == nullptr || !object->isText() || component == nullptr || !component->isText() ||
            method == nullptr || !method->isText()) {
            return wrongKind();
        }
        auto* binding = static_cast<MethodBinding*>(element);
        binding->method = method->text();
        if (argument != nullptr) {
            if (!argument->isText()) {
                return wrongKind();
            }
            binding->argument = argument->text();
        }
        pending_.push_back({where.text(), &field, element, std::string(object->text()), templateRoot,
                            std::string(component->text()), binding->method});
        return;
    }
    case FieldKind::Custom: {
        std::string problem;
        // A codec reports a problem by returning a text, with an empty one for success. JSON
        // exceptions thrown by it are turned into the same kind of error, so one ill-formed value
        // does not end the whole read. Other exceptions pass through.
        try {
            // Types with their own codec read the value in its JSON form.
            problem = field.codec->read(element, value.toJson(), resolver_);
        } catch (const json::exception& e) {
            problem = std::string("not a value of the field's own kind (") + e.what() + ")";
        }
        if (!problem.empty()) {
            error(where.text() + ": " + problem);
        }
        return;
    }
    }
}

// Turns a path into an object, or nullptr when nothing matches. A path starting with "template:"
// is compared with template names only. Any other path is tried against the enclosing template,
// then the roots in scope, then objects kept across a scene load. The first match wins, so the
// order decides between equal names.
GameObject* FieldReader::findPath(const std::string& path, GameObject* templateRoot,
                                  const References& scope) const {
    constexpr std::string_view kTemplatePrefix = "template:";
    if (path.starts_with(kTemplatePrefix)) {
        const std::string_view name = std::string_view(path).substr(kTemplatePrefix.size());
        for (GameObject* t : scope.templates) {
            if (t->name() == name) {
                return t;
            }
        }
        return nullptr;
    }
    // "Yard/Gate/Lock" splits into the root name "Yard" and the rest "Gate/Lock". Without a slash
    // the whole path is the root name and the rest is empty, which stands for the root itself.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = std::string_view(path).substr(0, slash);
    const std::string_view rest =
        slash == std::string::npos ? std::string_view{} : std::string_view(path).substr(slash + 1);
    // A root whose name fits but which lacks the rest of the path also gives nullptr, so the
    // search goes on to other roots of the same name.
    auto within = [&](GameObject* root) -> GameObject* {
        if (root->name() != rootName) {
            return nullptr;
        }
        Transform* found = rest.empty() ? &root->transform() : root->transform().find(rest);
        return found != nullptr ? &found->gameObject() : nullptr;
    };
    // Tried first so that a reference inside a template reaches the template's own parts, even
    // when a scene root has the same name.
    if (templateRoot != nullptr) {
        if (GameObject* found = within(templateRoot)) {
            return found;
        }
    }
    for (GameObject* root : scope.roots) {
        if (GameObject* found = within(root)) {
            return found;
        }
    }
    // Objects kept from the previous scene can be referred to as well.
    for (Transform* root : engine_.scene().rootTransforms()) {
        // These come last, so a root in scope that matches the full path is preferred to a kept
        // object.
        if (root->gameObject().survivesSceneLoad()) {
            if (GameObject* found = within(&root->gameObject())) {
                return found;
            }
        }
    }
    return nullptr;
}

// Looks up one queued reference and writes the result through the stored element address. On
// failure it reports the place noted while reading and leaves the target unset by this call.
void FieldReader::resolve(const PendingReference& pending, const References& scope) {
    GameObject* target = findPath(pending.path, pending.templateRoot, scope);
    if (target == nullptr) {
        error(pending.where + ": reference '" + pending.path + "' names no object");
        return;
    }
    EntityRegistry& registry = engine_.registry();
    switch (pending.field->kind) {
    case FieldKind::ObjectRef:
        *static_cast<Ref<GameObject>*>(pending.element) = target->ref();
        return;
    case FieldKind::TransformRef:
        *static_cast<Ref<Transform>*>(pending.element) =
            Ref<Transform>(&registry, target->id(), &target->transform());
        return;
    case FieldKind::ComponentRef: {
        // The element's exact handle type is not known here, so the field's own functions both
        // choose a fitting component and store it.
        Behaviour* component = pending.field->pick(*target);
        if (component == nullptr) {
            // Looked up only to name the type in the message. A type that is not registered has no
            // name to show, hence "such".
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
            for (const auto& candidate : target->components()) {
                // Compares registered types exactly, so a component of a derived type registered
                // under its own name does not match. With several of the type on the object, the
                // first is taken.
                if (candidate->type() == type) {
                    component = candidate.get();
                    break;
                }
            }
        }
        // Also covers an unregistered component name, which never enters the search. Past this
        // point `type` is therefore not null.
        if (component == nullptr) {
            error(pending.where + ": object '" + pending.path + "' has no '" + pending.component +
                  "' component");
            return;
        }
        if (type->findMethod(pending.method) == nullptr) {
            error(pending.where + ": '" + pending.component + "' has no bindable method '" + pending.method +
                  "'");
            return;
        }
        static_cast<MethodBinding*>(pending.element)->target = component->ref();
        return;
    }
    // Not reached by the entries readElement queues, which are of the four kinds above.
    default:
        return;
    }
}

// Sets one field of a component in the running scene and gives the first problem found, if any. An
// unknown field, or a component whose type is not registered, is refused before anything is
// written.
Status setFieldFromJson(Engine& engine, Behaviour& component, std::string_view fieldName, const json& value) {
    const ComponentType* type = component.type();
    const FieldInfo* field = type != nullptr ? type->findField(fieldName) : nullptr;
    const std::string path = component.gameObject().path();
    const FieldPlace where{{}, path, component.typeName(), fieldName};
    if (field == nullptr) {
        return Error{where.text() + ": unknown field"};
    }
    std::vector<std::string> errors;
    FieldReader reader(engine, "script", errors);
    // The JSON is wrapped as a document so that the same reader serves scripts and scene files.
    // The local keeps it alive while its root is read.
    const std::shared_ptr<const SceneDocument> document = SceneDocument::fromJson(value);
    reader.read(*field, field->address(component), document->root(), where, nullptr);
    // The objects already exist, so the second phase can follow at once, with the scene's present
    // roots and templates as the scope.
    FieldReader::References running;
    for (Transform* root : engine.scene().rootTransforms()) {
        running.roots.push_back(&root->gameObject());
    }
    running.templates = engine.scene().templates();
    reader.resolveAll(running);
    // Called after references are resolved, so the component sees the finished field. It also runs
    // when errors were found, as a list may have been stored in part.
    if (field->written) {
        field->written(component);
    }
    if (!errors.empty()) {
        return Error{errors.front()};
    }
    return {};
}

namespace {

std::string refPath(const RefBase& ref, FieldKind kind, void* element) {
    if (!ref.alive()) {
        return {};
    }
    switch (kind) {
    case FieldKind::ObjectRef: {
        GameObject* object = static_cast<Ref<GameObject>*>(element)->get();
        // A dormant object without a parent is written with the prefix findPath looks for: one
        // named Crate gives "template:Crate".
        return object->dormant() && object->transform().parent() == nullptr ? "template:" + object->name()
                                                                            : object->path();
    }
    case FieldKind::TransformRef:
        return static_cast<Ref<Transform>*>(element)->get()->gameObject().path();
    default:
        return {};
    }
}

// Writes one element in a form chosen by the field's kind, with the same rule as readElement:
// `element` must point to the type that belongs to that kind.
void elementToJson(const FieldInfo& field, void* element, json& out) {
    switch (field.kind) {
    case FieldKind::Float:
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
        // Written as three Euler angles, the shorter of the two forms readRotation accepts.
        const Vector3 e = static_cast<Quaternion*>(element)->eulerAngles();
        out = json::array({e.x, e.y, e.z});
        return;
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef: {
        const auto& ref = *static_cast<RefBase*>(element);
        // A dead reference becomes null, not the empty text refPath would give for it.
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
        // A binding whose target is gone or was never resolved is written as null.
        if (Behaviour* target = binding.target.get()) {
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
    // Made an array before the loop, so an empty list is written as [] and not as null.
    out = json::array();
    const std::size_t count = field.listSize(address);
    for (std::size_t i = 0; i < count; ++i) {
        // A new value for each round, so nothing of one element carries over into the next.
        json element;
        elementToJson(field, field.listAt(address, i), element);
        out.push_back(std::move(element));
    }
}

} // namespace orbit
