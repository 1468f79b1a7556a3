#pragma once
/// The scene-file form of component fields, in one place for the scene loader, the state dump and scripts
/// that set fields. Values: numbers, booleans, texts; vectors as [x,y,z]; colours as [r,g,b(,a)] or
/// "#RRGGBB(AA)"; rotations as Euler [x,y,z] or [x,y,z,w]; object, transform and component references as
/// a path of names from the root ("Canvas/StartButton"), "template:Name" for a template, or null; method
/// bindings as {"object": PATH, "component": TYPE, "method": NAME}; lists as arrays. Inside a template, a
/// path that starts with the template's own name points into the template (and so into each copy of it).

#include "platform/Quaternion.h"
#include "platform/Result.h"
#include "platform/Vector3.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Behaviour;
class Engine;
class GameObject;
struct FieldInfo;
class SceneValue;

/// What a custom field reader may consult while a scene file is read.
class ReferenceResolver {
public:
    ReferenceResolver(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}
    Engine& engine() const { return engine_; }
    const std::string& file() const { return file_; }

private:
    Engine& engine_;
    std::string file_;
};

/// Where a value being read sits, as problem lines name it. It is put into words only when a line needs
/// it: a scene file has thousands of fields and almost never a problem.
struct FieldPlace {
    static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

    std::string_view file;      ///< the scene file ("Main.json"), or empty for a running scene
    std::string_view object;    ///< the object's path
    std::string_view component; ///< the component's type
    std::string_view field;     ///< the field's name
    std::size_t index = kWhole; ///< the list element, or kWhole

    /// The place as a problem line starts with it ("Main.json: object 'A': component 'B' field 'speed' [2]").
    std::string text() const;
    /// The place of one element of the list here.
    FieldPlace element(std::size_t i) const { return {file, object, component, field, i}; }
};

/// Reads field values into components. References are noted as they are read and filled in by
/// resolveAll() once every object they may name exists. Each problem is one line added to the error list,
/// starting with the place the caller gave.
class FieldReader {
public:
    /// The objects references may name.
    struct References {
        std::vector<GameObject*> roots;     ///< root objects, in order
        std::vector<GameObject*> templates; ///< template roots
    };

    /// `label` names the file for custom readers; problems go to `errors`, which must outlive the reader.
    FieldReader(Engine& engine, const std::string& label, std::vector<std::string>& errors);

    /// Reads one field (a list or a single value) at `address`; `templateRoot` is the template being built,
    /// if any.
    void read(const FieldInfo& field, void* address, const SceneValue& value, const FieldPlace& where,
              GameObject* templateRoot);
    /// Fills in the references read so far; also objects that survive scene loads can be named.
    void resolveAll(const References& scope);

private:
    struct PendingReference {
        std::string where;
        const FieldInfo* field = nullptr;
        void* element = nullptr;
        std::string path;
        GameObject* templateRoot = nullptr;
        std::string component; ///< bindings: the component type on the target object
        std::string method;    ///< bindings: the method name
    };

    void readElement(const FieldInfo& field, void* element, const SceneValue& value, const FieldPlace& where,
                     GameObject* templateRoot);
    GameObject* findPath(const std::string& path, GameObject* templateRoot, const References& scope) const;
    void resolve(const PendingReference& pending, const References& scope);
    void error(std::string message);

    Engine& engine_;
    ReferenceResolver resolver_;
    std::vector<PendingReference> pending_;
    std::vector<std::string>& errors_;
};

/// What a load error says about a number that no float can hold.
inline constexpr std::string_view kFloatRangeProblem =
    "a number is beyond the range of a float (about ±3.4e38)";

/// True when the value, or a number directly inside it (a vector's components), is too large for a float.
bool holdsNumberBeyondFloat(const SceneValue& value);
/// [x, y, z], or nothing when the value is not three numbers.
std::optional<Vector3> readVector3(const SceneValue& value);
/// Euler degrees [x, y, z] or a quaternion [x, y, z, w], or nothing.
std::optional<Quaternion> readRotation(const SceneValue& value);

/// Sets one registered field of a live component from a scene-file style value; references resolve against
/// the running scene. Used by scripted runs and tools.
Status setFieldFromJson(Engine& engine, Behaviour& component, std::string_view fieldName,
                        const nlohmann::json& value);
/// Writes a field as the state dump shows it (references as object paths).
void fieldToJson(const FieldInfo& field, void* address, nlohmann::json& out);

} // namespace orbit
