/*
 * Registers script actions that turn JSON fields into input events, button clicks, typed text or a
 * screen size. Pointer and key actions share factories that check the line, find the engine's
 * Input and pass the event on; click and type skip Input and work on the named object's component
 * directly. Pointer positions, whether given as pixels or as an object, go through one conversion
 * to a screen pixel. Bad fields and missing objects come back as errors, which end the run, while
 * a control that is not listening only leaves a log line.
 */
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

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

/// The largest screen side, and pointer distance from the origin, a script may give: beyond any display.
constexpr double kMaxScreenPixels = 16384.0;

using json = nlohmann::json;

// Turns a null Input into an error, so callers that check the result can dereference the pointer.
Result<Input*> inputOf(HeadlessRunner& runner) {
    Input* input = Input::of(runner.engine());
    if (input == nullptr) {
        return Error{"the engine has no input system"};
    }
    return input;
}

// Also checks the field itself, since click and type call this without looking at "object" first.
// The pointer belongs to the scene and is looked up afresh for each line.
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
    // "object" wins when a line gives both forms; its "x" and "y" are then not read.
    if (line.contains("object")) {
        Result<GameObject*> found = namedObject(runner, line);
        if (!found) {
            return Error{found.error()};
        }
        GameObject& object = *found.value();
        // A UiRect is placed on screen without the camera, so this comes before the camera lookup
        // and works in a scene that has no main camera.
        if (object.getComponent<UiRect>() != nullptr) {
            return uiScreenRect(object).center();
        }
        Camera* camera = Camera::main(runner.engine().scene());
        if (camera == nullptr) {
            return Error{"no main camera to aim at '" + object.path() + "' through"};
        }
        const Collider* collider = object.getComponent<Collider>();
        // The collider's centre is in the object's own space, so it goes through the transform;
        // position() is used as it is.
        const Vector3 aim = collider != nullptr ? object.transform().transformPoint(collider->shape().center)
                                                : object.transform().position();
        const Vector3 point = camera->worldToScreenPoint(aim, ScreenSize::pixelsOf(runner.engine()));
        // This has to come before the screen test: a point behind the camera may still have x and
        // y that fall inside the screen.
        if (point.z <= 0.0f) {
            return Error{"'" + object.path() + "' is behind the main camera"};
        }
        const Vector2 pixel{point.x, point.y};
        const Vector2 screen = ScreenSize::pixelsOf(runner.engine());
        // The far edges are outside: on a screen 1080 wide, x = 1079.5 is accepted and x = 1080 is
        // refused.
        if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x >= screen.x || pixel.y >= screen.y) {
            return Error{"'" + object.path() + "' is off screen at (" + NumberText(pixel.x) + ", " +
                         NumberText(pixel.y) + ")"};
        }
        return pixel;
    }
    if (!line.contains("x") || !line["x"].is_number() || !line.contains("y") || !line["y"].is_number()) {
        return Error{"give \"x\" and \"y\" in pixels, or an \"object\""};
    }
    const double x = line["x"].get<double>();
    const double y = line["y"].get<double>();
    // Limits the distance from the origin, not to the current screen, so a script may put the
    // pointer outside it: -20 passes, 16385 does not. Written as a negated <= so that NaN would be
    // refused too. The test is done on doubles, before narrowing to float.
    if (!(std::abs(x) <= kMaxScreenPixels && std::abs(y) <= kMaxScreenPixels)) {
        return Error{"\"x\" and \"y\" must be within " + NumberText(kMaxScreenPixels) + " pixels"};
    }
    return Vector2{static_cast<float>(x), static_cast<float>(y)};
}

/// Could be a key's name, like "w", "space" or "left shift": short printable text.
bool isKeyName(std::string_view name) {
    constexpr std::size_t kLongestKeyName = 24;
    if (name.empty() || name.size() > kLongestKeyName) {
        return false;
    }
    // Only ASCII from space to tilde passes, so "left shift" is accepted, while a tab or any byte
    // of a non-ASCII letter is refused. Whether such a key exists is not checked here.
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Builds an action around one pointer event. feed is captured by value, because the action
// outlives this call, and it runs only once both the Input and the pixel are known, so a failed
// line sends no event.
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

// The key counterpart of pointerAction(), taking a member function of Input to call with the key's
// name.
HeadlessRunner::Action keyAction(void (Input::*feed)(std::string_view)) {
    return [feed](HeadlessRunner& runner, const json& line) -> Status {
        // The order matters: get<std::string>() throws on a missing or non-string value, so the
        // tests before it must fail first.
        if (!line.contains("key") || !line["key"].is_string() || !isKeyName(line["key"].get<std::string>())) {
            return Error{"\"key\" must name a key (printable, at most 24 letters), e.g. \"w\" or \"space\""};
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
    // Being hidden is reported first, so a control that is both hidden and not interactable "is
    // not shown".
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
    target.addAction("pointer_down", {"x", "y", "object"},
                     pointerAction([](Input& input, Vector2 pixel) { input.pointerPressed(pixel); }));
    target.addAction("pointer_up", {"x", "y", "object"},
                     pointerAction([](Input& input, Vector2 pixel) { input.pointerReleased(pixel); }));
    target.addAction("pointer_move", {"x", "y", "object"},
                     pointerAction([](Input& input, Vector2 pixel) { input.pointerMoved(pixel); }));
    target.addAction(
        "wheel", {"notches", "x", "y", "object"}, [](HeadlessRunner& runner, const json& line) -> Status {
            // Checked before the pointer moves, so a line with bad "notches" changes nothing.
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
    target.addAction("key_down", {"key"}, keyAction(&Input::keyDown));
    target.addAction("key_up", {"key"}, keyAction(&Input::keyUp));
    target.addAction("click", {"object"}, [](HeadlessRunner& runner, const json& line) -> Status {
        Result<GameObject*> found = namedObject(runner, line);
        if (!found) {
            return Error{found.error()};
        }
        auto* button = found.value()->getComponent<Button>();
        if (button == nullptr) {
            return Error{"'" + found.value()->path() + "' has no Button"};
        }
        // An ignored click returns success, so the script goes on; only the log tells that nothing
        // happened.
        if (const std::string reason = ignoredBecause(*button, button->interactable); !reason.empty()) {
            runner.engine().log().info("click on '" + found.value()->path() + "' ignored: the button " +
                                       reason);
            return {};
        }
        // Called on the component itself, so no Input system or pointer position is needed, and
        // whatever lies over the button on screen plays no part.
        button->click();
        return {};
    });
    target.addAction("type", {"text", "object"}, [](HeadlessRunner& runner, const json& line) -> Status {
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
        // Clearing comes after beginEdit() and before typeText(), so a field holding "Bob" that is
        // given "Ann" starts typing from empty text. endEdit() closes the edit within the same
        // line.
        field->beginEdit();
        field->text.clear();
        field->typeText(line["text"].get<std::string>());
        field->endEdit();
        return {};
    });
    target.addAction("screen", {"width", "height"}, [](HeadlessRunner& runner, const json& line) -> Status {
        if (!line.contains("width") || !line["width"].is_number() || !line.contains("height") ||
            !line["height"].is_number()) {
            return Error{"give \"width\" and \"height\" in pixels"};
        }
        const double width = line["width"].get<double>();
        const double height = line["height"].get<double>();
        // Both sides must lie from 1 to 16384, ends included. Fractions pass: 1080.5 is kept as a
        // float, not rounded to a whole pixel.
        if (!(width >= 1.0 && height >= 1.0 && width <= kMaxScreenPixels && height <= kMaxScreenPixels)) {
            return Error{"\"width\" and \"height\" must be positive numbers of pixels, from 1 to " +
                         NumberText(kMaxScreenPixels)};
        }
        const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
        ScreenSize* screen = ScreenSize::of(runner.engine());
        if (screen == nullptr) {
            return Error{"the engine has no screen size system"};
        }
        screen->set(size);
        return {};
    });
}

} // namespace orbit
