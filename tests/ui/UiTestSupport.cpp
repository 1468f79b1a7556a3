/*
 * Gives interface tests probe components and the fixture that hosts them. Scene JSON goes through
 * loadScene, which runs one frame; tests then look objects up by path and check what the probes
 * gathered. InputSampler keeps its readings in vectors, while the other two write label-prefixed
 * log lines that calls() can filter.
 */
#include "UiTestSupport.h"

#include "platform/scene/Engine.h"

#include <stdexcept>

namespace orbit::test {

void InputSampler::Update() {
    const Input& input = *Input::of(engine());
    // Each Update appends one entry to all three lists, so the same index means the same frame in
    // each.
    samples.push_back({input.getMouseButtonDown(0), input.getMouseButtonUp(0), input.getMouseButton(0)});
    keySamples.push_back({input.getKeyDown(key), input.getKeyUp(key), input.getKey(key)});
    overUi.push_back(UiState::of(engine())->isPointerOverUi());
}

void InputSampler::Describe(TypeBuilder<InputSampler>& type) {
    type.field("key", &InputSampler::key);
}
ORBIT_REGISTER_COMPONENT(InputSampler);

void PointerRecorder::OnPointerDown() {
    log().info(label + ":down");
    if (destroyOnDown) {
        // Logging comes first because label belongs to a component on the object destroyed here.
        scene().destroyNow(gameObject());
    }
}

void PointerRecorder::OnPointerUp() {
    log().info(label + ":up");
}

void PointerRecorder::Update() {
    log().info(label + ":update");
}

void PointerRecorder::Describe(TypeBuilder<PointerRecorder>& type) {
    type.field("label", &PointerRecorder::label).field("destroyOnDown", &PointerRecorder::destroyOnDown);
}
ORBIT_REGISTER_COMPONENT(PointerRecorder);

void ClickTarget::Count() {
    ++clicks;
    log().info(label + ":Count");
}

void ClickTarget::Take(std::string text) {
    lastText = std::move(text);
    // Reads lastText, since text has been moved from.
    log().info(label + ":Take:" + lastText);
}

void ClickTarget::Describe(TypeBuilder<ClickTarget>& type) {
    type.field("label", &ClickTarget::label)
        .field("clicks", &ClickTarget::clicks)
        .method("Count", &ClickTarget::Count)
        .method("Take", &ClickTarget::Take);
}
ORBIT_REGISTER_COMPONENT(ClickTarget);

void UiFixture::loadScene(std::string_view json) {
    addScene("Ui", json);
    const Status status = engine().scenes().loadNow("Ui");
    // On failure this returns before the frame runs, but only from loadScene, not from the calling
    // test.
    ASSERT_TRUE(status.ok()) << status.error();
    frames(1);
}

Input& UiFixture::input() {
    Input* input = Input::of(engine());
    if (input == nullptr) {
        ADD_FAILURE() << "the engine has no Input system";
        throw std::runtime_error("no input");
    }
    return *input;
}

GameObject& UiFixture::object(std::string_view path) {
    GameObject* found = scene().findObject(path);
    if (found == nullptr) {
        ADD_FAILURE() << "no object " << path;
        // ADD_FAILURE does not stop the test, and a reference cannot be null, so throwing ends the
        // lookup.
        throw std::runtime_error("missing object");
    }
    return *found;
}

} // namespace orbit::test
