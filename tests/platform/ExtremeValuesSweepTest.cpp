// Every shipped scene, with the fields of each component type in it set to extreme values (huge, huge
// negative, NaN, empty), runs a few frames without a crash or a hang; what it complains about goes to the
// log. The sanitizer builds turn any undefined conversion or overflow met on the way into a failure.

#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/TestEngine.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Sweeps extreme values through the reflected fields of the component types found in each shipped
// scene. A probe engine loads a scene and supplies its set of types; then, for each type and
// extreme, a fresh engine loads the same scene, has that type's fields overwritten through their
// reflected addresses, and runs a few frames. Only one type is changed at a time, so the trace of
// a failure names the scene, type and extreme behind it.
enum class Extreme { Huge, HugeNegative, NaN, Empty };

const char* nameOf(Extreme extreme) {
    switch (extreme) {
    case Extreme::Huge:
        return "huge";
    case Extreme::HugeNegative:
        return "huge negative";
    case Extreme::NaN:
        return "NaN";
    case Extreme::Empty:
        return "empty";
    }
    return "";
}

float floatFor(Extreme extreme) {
    switch (extreme) {
    case Extreme::Huge:
        return std::numeric_limits<float>::max();
    case Extreme::HugeNegative:
        // The negative of max is used because min() for a float is the smallest positive normal
        // value, not the lowest one.
        return -std::numeric_limits<float>::max();
    case Extreme::NaN:
        return std::numeric_limits<float>::quiet_NaN();
    case Extreme::Empty:
        return 0.0f;
    }
    return 0.0f;
}

/// Sets one element of a field to the extreme; kinds with no such value (flags, references) stay.
void setElement(const FieldInfo& field, void* element, Extreme extreme) {
    const float f = floatFor(extreme);
    switch (field.kind) {
    case FieldKind::Float:
        *static_cast<float*>(element) = f;
        return;
    // An int cannot hold NaN, so both NaN and Empty write 0.
    case FieldKind::Int:
        *static_cast<int*>(element) = extreme == Extreme::Huge           ? std::numeric_limits<int>::max()
                                      : extreme == Extreme::HugeNegative ? std::numeric_limits<int>::min()
                                                                         : 0;
        return;
    // Only Huge gives a long text; the other three extremes all give the empty string.
    case FieldKind::String:
        *static_cast<std::string*>(element) =
            extreme == Extreme::Huge ? std::string(100000, 'W') : std::string();
        return;
    case FieldKind::Vector2:
        *static_cast<Vector2*>(element) = Vector2(f, f);
        return;
    case FieldKind::Vector3:
        *static_cast<Vector3*>(element) = Vector3(f, f, f);
        return;
    case FieldKind::Color:
        *static_cast<Color*>(element) = Color(f, f, f, f);
        return;
    case FieldKind::Quaternion: {
        Quaternion q;
        // All four parts get the same value, so Empty yields a quaternion of length zero, not the
        // identity rotation.
        q.x = q.y = q.z = q.w = f;
        *static_cast<Quaternion*>(element) = q;
        return;
    }
    default:
        return;
    }
}

void setField(const FieldInfo& field, Behaviour& component, Extreme extreme) {
    void* address = field.address(component);
    if (!field.isList) {
        setElement(field, address, extreme);
        return;
    }
    // Empty shortens a list to no elements, whereas the other extremes keep its length and
    // overwrite each element. A list that is already empty therefore stays as it is under all
    // four.
    if (extreme == Extreme::Empty) {
        field.listResize(address, 0);
        return;
    }
    for (std::size_t i = 0; i < field.listSize(address); ++i) {
        setElement(field, field.listAt(address, i), extreme);
    }
}

// Gathers each type once, however many components share it. Components without a type description
// are left out, since they offer no fields to set. The set is ordered by address, not by name.
std::set<const ComponentType*> typesIn(Engine& engine) {
    std::set<const ComponentType*> types;
    for (GameObject* object : engine.scene().objects()) {
        for (const auto& component : object->components()) {
            if (component->type() != nullptr) {
                types.insert(component->type());
            }
        }
    }
    return types;
}

TEST(ExtremeValuesSweep, EveryShippedSceneSurvivesExtremeFieldValues) {
    const std::unique_ptr<Engine> probe = makeTestEngine();
    const std::vector<std::string> scenes = probe->scenes().sceneNames();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& sceneName : scenes) {
        ASSERT_TRUE(probe->scenes().loadNow(sceneName)) << sceneName;
        for (const ComponentType* type : typesIn(*probe)) {
            for (const Extreme extreme :
                 {Extreme::Huge, Extreme::HugeNegative, Extreme::NaN, Extreme::Empty}) {
                SCOPED_TRACE(sceneName + ": " + type->name + " fields " + nameOf(extreme));
                // A new engine for each combination keeps the values set for one type from leaking
                // into the next run.
                const std::unique_ptr<Engine> engine = makeTestEngine();
                ASSERT_TRUE(engine->scenes().loadNow(sceneName));
                for (GameObject* object : engine->scene().objects()) {
                    for (const auto& component : object->components()) {
                        // The type pointer was collected from the probe engine, so this match
                        // relies on engines in one process sharing a single description per class.
                        if (component->type() == type) {
                            for (const FieldInfo& field : type->fields) {
                                setField(field, *component, extreme);
                            }
                        }
                    }
                }
                // A thrown exception is recorded as a failure without ending the test, so the
                // remaining combinations still run.
                try {
                    for (int frame = 0; frame < 5; ++frame) {
                        engine->frame(1.0f / 60.0f);
                    }
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "the frame loop threw " << e.what();
                }
                // The frames may have switched scenes, so this asks only that some scene is
                // active, not that it is the one loaded above.
                EXPECT_EQ(engine->scenes().activeSceneName().empty(), false);
            }
        }
    }
}

} // namespace
} // namespace orbit::test
