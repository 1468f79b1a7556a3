/*
 * Registers the runner's built-in actions, which let a JSON line change preferences, component
 * fields, scenes and time, call methods and request output. An action is a name, a list of key
 * names and a lambda that receives the runner and the line. Lambdas that take input check its
 * shape first and return an Error whose text explains the refusal; an empty Status means success.
 * The component actions resolve their target through findComponent, and values read back leave
 * through the runner's output, not through the Status.
 */
#include "platform/headless/BuiltinActions.h"

#include "platform/NumberText.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/InputActions.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace orbit {

using json = nlohmann::json;

void addBuiltinActions(HeadlessRunner& target) {
    addInputActions(target);
    // The key that carries the value also chooses the stored type: "int": 3 goes to setInt, while
    // "float": 3 goes to setFloat.
    target.addAction(
        "set_pref", {"key", "float", "int", "string"},
        [](HeadlessRunner& runner, const json& line) -> Status {
            if (!line.contains("key") || !line["key"].is_string()) {
                return Error{"\"key\" must be a text"};
            }
            const std::string key = line["key"].get<std::string>();
            PreferenceStore& prefs = runner.engine().prefs();
            // Counts the keys present, whatever their values' types. Without this, a line with
            // both "float" and "string" would be settled silently by the order of the branches
            // below. A count of zero falls through to the last else.
            const int given = static_cast<int>(line.contains("float")) +
                              static_cast<int>(line.contains("int")) +
                              static_cast<int>(line.contains("string"));
            if (given > 1) {
                return Error{"give only one of \"float\", \"int\" or \"string\", not several"};
            }
            if (line.contains("float") && line["float"].is_number()) {
                const double value = line["float"].get<double>();
                // Must come before the cast, because converting a double beyond the float range,
                // such as 1e39, is undefined. The negated comparison also refuses NaN, which
                // compares false with everything.
                if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
                    return Error{"\"float\" " + NumberText(value) +
                                 " is beyond the range of a float (about ±3.4e38)"};
                }
                prefs.setFloat(key, static_cast<float>(value));
            } else if (line.contains("int") && line["int"].is_number_integer()) {
                const json& value = line["int"];
                // The JSON library keeps unsigned and signed integers apart, so each is compared
                // in its own type. Read as signed, 18446744073709551615 would turn into -1 and
                // pass; read as unsigned, it is refused. Once the value fits, the int64 read and
                // the narrowing below are exact.
                const bool fits =
                    value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                        : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
                if (!fits) {
                    return Error{"\"int\" " + value.dump() +
                                 " is outside the 32-bit range (-2147483648 to 2147483647)"};
                }
                prefs.setInt(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
            } else if (line.contains("string") && line["string"].is_string()) {
                prefs.setString(key, line["string"].get<std::string>());
            } else {
                // Reached when no value key is given, or when the one given has the wrong type:
                // "int": 2.5 is not a whole number and ends here.
                return Error{"give one of \"float\" (number), \"int\" (whole number) or \"string\" (text)"};
            }
            return {};
        });
    target.addAction("call", {"method", "object", "component", "text"},
                     [](HeadlessRunner& runner, const json& line) -> Status {
                         if (!line.contains("method") || !line["method"].is_string()) {
                             return Error{"\"method\" must name a bindable method"};
                         }
                         Result<Behaviour*> found = runner.findComponent(line);
                         if (!found) {
                             return Error{found.error()};
                         }
                         Behaviour& component = *found.value();
                         const std::string method = line["method"].get<std::string>();
                         // A component may have no type information; it then gets the same error
                         // as an unknown method name, instead of a null dereference.
                         const MethodInfo* info =
                             component.type() != nullptr ? component.type()->findMethod(method) : nullptr;
                         if (info == nullptr) {
                             return Error{"'" + std::string(component.typeName()) +
                                          "' has no bindable method '" + method + "'"};
                         }
                         // "text" is optional: when it is missing or not a string, the method
                         // receives an empty string and no error is raised.
                         const std::string text = line.contains("text") && line["text"].is_string()
                                                      ? line["text"].get<std::string>()
                                                      : std::string();
                         // Success means the method was found and called; it says nothing about
                         // what the method did.
                         info->invoke(component, text);
                         return {};
                     });
    // "value" only has to be present, so any JSON type, null included, gets through to
    // setFieldFromJson, whose Status becomes the action's own.
    target.addAction("set_field", {"field", "value", "object", "component"},
                     [](HeadlessRunner& runner, const json& line) -> Status {
                         if (!line.contains("field") || !line["field"].is_string() ||
                             !line.contains("value")) {
                             return Error{"give a \"field\" name and a \"value\""};
                         }
                         Result<Behaviour*> found = runner.findComponent(line);
                         if (!found) {
                             return Error{found.error()};
                         }
                         return setFieldFromJson(runner.engine(), *found.value(),
                                                 line["field"].get<std::string>(), line["value"]);
                     });
    target.addAction("get_field", {"field", "object", "component"},
                     [](HeadlessRunner& runner, const json& line) -> Status {
                         if (!line.contains("field") || !line["field"].is_string()) {
                             return Error{"give a \"field\" name"};
                         }
                         Result<Behaviour*> found = runner.findComponent(line);
                         if (!found) {
                             return Error{found.error()};
                         }
                         Behaviour& component = *found.value();
                         const std::string name = line["field"].get<std::string>();
                         // As with "call", a component without type information is reported as
                         // lacking the field.
                         const FieldInfo* field =
                             component.type() != nullptr ? component.type()->findField(name) : nullptr;
                         if (field == nullptr) {
                             return Error{"'" + std::string(component.typeName()) + "' has no field '" +
                                          name + "'"};
                         }
                         json value;
                         // The FieldInfo describes the field for the type; address() locates it in
                         // this particular component, and the value is written out from there.
                         fieldToJson(*field, field->address(component), value);
                         // The frame, object path and component name go with the value, so that
                         // several reads in one run can be told apart.
                         runner.addOutput({{"frame", runner.frame()},
                                           {"object", component.gameObject().path()},
                                           {"component", component.typeName()},
                                           {"field", name},
                                           {"value", value}});
                         return {};
                     });
    target.addAction("load_scene", {"name"}, [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("name") || !line["name"].is_string()) {
            return Error{"\"name\" must name a scene"};
        }
        // A false result from loadScene is reported as an unknown name.
        if (!runner.engine().scenes().loadScene(line["name"].get<std::string>())) {
            return Error{"unknown scene '" + line["name"].get<std::string>() + "'"};
        }
        return {};
    });
    // A missing or non-numeric "value" becomes -1, which fails the range test below, so one error
    // message covers those cases as well as numbers out of range.
    target.addAction("time_scale", {"value"}, [](HeadlessRunner& runner, const json& line) -> Status {
        // Read as a double: a value past the float range must be refused, not cast.
        const double scale =
            line.contains("value") && line["value"].is_number() ? line["value"].get<double>() : -1.0;
        // The range test runs first and short-circuits, so setTimeScale only sees a scale from 0
        // to kMaxTimeScale, both included. If it still refuses, the same error is returned.
        if (!(scale >= 0.0 && scale <= Time::kMaxTimeScale) ||
            !runner.engine().time().setTimeScale(static_cast<float>(scale))) {
            return Error{"\"value\" must be a time scale from 0 to " + NumberText(Time::kMaxTimeScale)};
        }
        return {};
    });
    target.addAction("dump", {}, [](HeadlessRunner& runner, const json&) -> Status {
        runner.addDumpOutput();
        return {};
    });
    target.addAction("quit", {}, [](HeadlessRunner& runner, const json&) -> Status {
        runner.engine().quit();
        return {};
    });
}

} // namespace orbit
