#pragma once
// Small components used only by the engine's own tests.

#include "platform/scene/Reflection.h"

#include <string>
#include <vector>

namespace orbit::test {

/// Writes "<label>:<call>" to the engine log for every lifecycle call, so tests can read the order.
class CallRecorder : public Behaviour {
public:
    std::string label = "recorder"; ///< prefix of the logged lines

    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void Start() override { record("Start"); }
    void FixedUpdate() override { record("FixedUpdate"); }
    void Update() override { record("Update"); }
    void LateUpdate() override { record("LateUpdate"); }
    void OnDisable() override { record("OnDisable"); }
    void OnDestroy() override { record("OnDestroy"); }
    void OnApplicationQuit() override { record("OnApplicationQuit"); }

    static void Describe(TypeBuilder<CallRecorder>& type);

private:
    void record(const char* call);
};

/// A component with a field of every kind the scene files can set.
class FieldProbe : public Behaviour {
public:
    float number = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    Vector2 point2;
    Vector3 point3;
    Color tint;
    Quaternion turn;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<CallRecorder> recorder;
    Ref<GameObject> prefab;
    std::vector<float> numbers;
    std::vector<Ref<GameObject>> targets;
    MethodBinding onPing;
    int pings = 0;
    std::string lastText;

    void Ping() { ++pings; }
    void Echo(std::string value) { lastText = std::move(value); }

    static void Describe(TypeBuilder<FieldProbe>& type);
};

} // namespace orbit::test
