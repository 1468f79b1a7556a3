#include "platform/headless/InputActions.h"

#include "platform/NumberText.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiRect.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

using json = nlohmann::json;

Result<Input*> inputOf(HeadlessRunner& runner) {
    Input* input = Input::of(runner.engine());
    if (input == nullptr) {
        return Error{"the engine has no input system"};
    }
    return input;
}

Result<GameObject*> namedObject(HeadlessRunner& runner, const json& line) {
    if (!line.contains("object") || !line["object"].is_string()) {
        return Error{"\"object\" must be an object path"};
    }
    const std::string path = line["object"].get<std::string>();
    GameObject* object = runner.engine().scene().findObject(path);
    if (object == nullptr) {
        return Error{"no object '" + path + "'"};
    }
    return object;
}

/// The pixel a pointer line means: its "x" and "y", or the point on screen of its "object" (the centre of
/// its UiRect, else of its collider, else its position, seen through the main camera).
Result<Vector2> pointerPixel(HeadlessRunner& runner, const json& line) {
    if (line.contains("object")) {
        Result<GameObject*> found = namedObject(runner, line);
        if (!found) {
            return Error{found.error()};
        }
        GameObject& object = *found.value();
        if (object.getComponent<UiRect>() != nullptr) {
            return uiScreenRect(object).center();
        }
        Camera* camera = Camera::main(runner.engine().scene());
        if (camera == nullptr) {
            return Error{"no main camera to aim at '" + object.path() + "' through"};
        }
        const Collider* collider = object.getComponent<Collider>();
        const Vector3 aim = collider != nullptr ? object.transform().transformPoint(collider->shape().center)
                                                : object.transform().position();
        const Vector3 point = camera->worldToScreenPoint(aim, ScreenSize::pixelsOf(runner.engine()));
        if (point.z <= 0.0f) {
            return Error{"'" + object.path() + "' is behind the main camera"};
        }
        const Vector2 pixel{point.x, point.y};
        const Vector2 screen = ScreenSize::pixelsOf(runner.engine());
        if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x >= screen.x || pixel.y >= screen.y) {
            return Error{"'" + object.path() + "' is off screen at (" + NumberText(pixel.x) + ", " +
                         NumberText(pixel.y) + ")"};
        }
        return pixel;
    }
    if (!line.contains("x") || !line["x"].is_number() || !line.contains("y") || !line["y"].is_number()) {
        return Error{"give \"x\" and \"y\" in pixels, or an \"object\""};
    }
    return Vector2{line["x"].get<float>(), line["y"].get<float>()};
}

HeadlessRunner::Action pointerAction(void (*feed)(Input&, Vector2)) {
    return [feed](HeadlessRunner& runner, const json& line) -> Status {
        Result<Input*> input = inputOf(runner);
        if (!input) {
            return Error{input.error()};
        }
        Result<Vector2> pixel = pointerPixel(runner, line);
        if (!pixel) {
            return Error{pixel.error()};
        }
        feed(*input.value(), pixel.value());
        return {};
    };
}

HeadlessRunner::Action keyAction(void (Input::*feed)(std::string_view)) {
    return [feed](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("key") || !line["key"].is_string() || line["key"].get<std::string>().empty()) {
            return Error{"\"key\" must name a key, e.g. \"w\" or \"space\""};
        }
        Result<Input*> input = inputOf(runner);
        if (!input) {
            return Error{input.error()};
        }
        (input.value()->*feed)(line["key"].get<std::string>());
        return {};
    };
}

/// Why a button or field on an object ignores the player, or empty when it listens.
std::string ignoredBecause(const Behaviour& component, bool interactable) {
    if (!component.isActiveAndEnabled()) {
        return "is not shown";
    }
    if (!interactable) {
        return "is not interactable";
    }
    return {};
}

} // namespace

void addInputActions(HeadlessRunner& target) {
    target.addAction("pointer_down",
                     pointerAction([](Input& input, Vector2 pixel) { input.pointerPressed(pixel); }));
    target.addAction("pointer_up",
                     pointerAction([](Input& input, Vector2 pixel) { input.pointerReleased(pixel); }));
    target.addAction("pointer_move",
                     pointerAction([](Input& input, Vector2 pixel) { input.pointerMoved(pixel); }));
    target.addAction("wheel", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("notches") || !line["notches"].is_number()) {
            return Error{"\"notches\" must be the wheel's turn (positive: away from the user)"};
        }
        Result<Input*> input = inputOf(runner);
        if (!input) {
            return Error{input.error()};
        }
        // The wheel scrolls what is under the pointer; a line may move the pointer there first.
        if (line.contains("object") || line.contains("x")) {
            Result<Vector2> pixel = pointerPixel(runner, line);
            if (!pixel) {
                return Error{pixel.error()};
            }
            input.value()->pointerMoved(pixel.value());
        }
        input.value()->wheelScrolled(line["notches"].get<float>());
        return {};
    });
    target.addAction("key_down", keyAction(&Input::keyDown));
    target.addAction("key_up", keyAction(&Input::keyUp));
    target.addAction("click", [](HeadlessRunner& runner, const json& line) -> Status {
        Result<GameObject*> found = namedObject(runner, line);
        if (!found) {
            return Error{found.error()};
        }
        auto* button = found.value()->getComponent<Button>();
        if (button == nullptr) {
            return Error{"'" + found.value()->path() + "' has no Button"};
        }
        if (const std::string reason = ignoredBecause(*button, button->interactable); !reason.empty()) {
            runner.engine().log().info("click on '" + found.value()->path() + "' ignored: the button " +
                                       reason);
            return {};
        }
        button->click();
        return {};
    });
    target.addAction("type", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("text") || !line["text"].is_string()) {
            return Error{"\"text\" must be the text to type"};
        }
        Result<GameObject*> found = namedObject(runner, line);
        if (!found) {
            return Error{found.error()};
        }
        auto* field = found.value()->getComponent<InputField>();
        if (field == nullptr) {
            return Error{"'" + found.value()->path() + "' has no InputField"};
        }
        if (const std::string reason = ignoredBecause(*field, field->interactable); !reason.empty()) {
            runner.engine().log().info("typing into '" + found.value()->path() + "' ignored: the field " +
                                       reason);
            return {};
        }
        field->beginEdit();
        field->text.clear();
        field->typeText(line["text"].get<std::string>());
        field->endEdit();
        return {};
    });
    target.addAction("screen", [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("width") || !line["width"].is_number() || !line.contains("height") ||
            !line["height"].is_number()) {
            return Error{"give \"width\" and \"height\" in pixels"};
        }
        const Vector2 size{line["width"].get<float>(), line["height"].get<float>()};
        if (!(size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y))) {
            return Error{"\"width\" and \"height\" must be positive numbers of pixels"};
        }
        ScreenSize* screen = ScreenSize::of(runner.engine());
        if (screen == nullptr) {
            return Error{"the engine has no screen size system"};
        }
        screen->set(size);
        return {};
    });
}

} // namespace orbit
