#pragma once
/// The engine's input and interface event system. The desktop app (from window events) and scripts (from
/// actions) feed it between frames; components query it during the frame.
///
/// Pointer. Mouse buttons 0 (primary), 1 and 2 and a position in screen pixels (origin bottom-left, y up).
/// Touches drive the primary pointer: the first finger down moves, presses and releases it, and other
/// fingers are ignored until it lifts. A press or release fed between frames makes that edge true for the
/// whole next frame; edges clear at the end of the frame. A press and a release fed before the same frame
/// both show in it (down and up true, held false). A press while the button is already held, or a release
/// while it is not, is ignored.
///
/// Keys. Names as the window system gives them ("w", "space", "escape", "return", "left shift"), compared
/// without regard to case; "esc" and "enter" stand for "escape" and "return". Same edge rules as buttons.
///
/// Pointer events (before Update, in the order they were fed). A primary press over an on-screen element
/// (see UiTree) goes to the interface: it arms the Button under it, or focuses the InputField under it, and
/// never reaches colliders; a release over the armed button clicks it. Otherwise the press is aimed through
/// the main camera, and the first collider the physics world's pointer pick finds (any layer, triggers
/// included, out to the camera's farClip) gets OnPointerDown on its object's enabled components; the release
/// sends OnPointerUp to that same object wherever the pointer is then. A press inside a ScrollView also
/// arms the view, which is told where the pointer is in every frame it stays down; once the view takes the
/// press as a drag, the armed button is let go and the release clicks nothing. The wheel scrolls the
/// ScrollView under the pointer. Any press not on the focused
/// InputField ends its edit. With a focused field, typed text goes to it, "backspace" deletes and "return"
/// ends the edit.
///
/// The system also keeps the enabled cameras and canvases (they add themselves when enabled), which the
/// main-camera search, pointer rays and the interface walk use.

#include "platform/EngineSystem.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/ui/UiTree.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Behaviour;
class Button;
class Camera;
class Canvas;
class Engine;
class GameObject;
class InputField;
class ScrollView;
class UiElement;

class Input final : public EngineSystem {
public:
    /// The screen size until the app or a script sets one: a portrait phone, in pixels.
    static constexpr Vector2 kDefaultScreenSize{1080.0f, 1920.0f};
    /// Mouse buttons 0 .. kButtonCount - 1 exist.
    static constexpr int kButtonCount = 3;
    /// Finds the collider a pointer ray hits: origin and unit direction in world space, length in metres.
    /// Returns the object of the collider hit, or nullptr.
    using ColliderPicker = std::function<GameObject*(Vector3 origin, Vector3 direction, float maxDistance)>;

    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The engine's input system, or nullptr when it has none.
    static Input* of(Engine& engine);

    // Fed by the app or scripts, between frames.
    /// Sets the screen size in pixels; sizes that are not positive and finite are refused (false, logged).
    bool setScreenSize(Vector2 pixels);
    /// The screen size in pixels.
    Vector2 screenSize() const { return screenSize_; }
    /// The pointer moved to a pixel.
    void pointerMoved(Vector2 pixel);
    /// A mouse button (0 primary) went down at a pixel.
    void pointerPressed(Vector2 pixel, int button = 0);
    /// A mouse button went up at a pixel.
    void pointerReleased(Vector2 pixel, int button = 0);
    /// The mouse wheel turned by `notches` (positive: away from the user); delivered with the next frame's
    /// pointer events.
    void wheelScrolled(float notches);
    /// A finger touched the screen; only the first finger down drives the primary pointer.
    void touchBegan(std::int64_t finger, Vector2 pixel);
    /// A finger moved; moves the pointer only when it is the finger driving it.
    void touchMoved(std::int64_t finger, Vector2 pixel);
    /// A finger lifted (or its touch was cancelled).
    void touchEnded(std::int64_t finger, Vector2 pixel);
    /// A key went down; empty names are ignored, and so is a repeat while the key is held.
    void keyDown(std::string_view name);
    /// A key went up; ignored when it is not held.
    void keyUp(std::string_view name);
    /// Text typed on the keyboard (UTF-8): goes to the focused input field, if any.
    void textEntered(std::string_view utf8);

    // Queried by components during a frame.
    /// The button went down this frame.
    bool getMouseButtonDown(int button) const;
    /// The button went up this frame.
    bool getMouseButtonUp(int button) const;
    /// The button is held now.
    bool getMouseButton(int button) const;
    /// The pointer position in pixels, origin bottom-left, y up.
    Vector2 mousePosition() const { return position_; }
    /// The key is held now.
    bool getKey(std::string_view name) const;
    /// The key went down this frame.
    bool getKeyDown(std::string_view name) const;
    /// The key went up this frame.
    bool getKeyUp(std::string_view name) const;
    /// The pointer is over a raycast-target element of an active canvas.
    bool isPointerOverUi() const;
    /// The topmost raycast-target element at a pixel, or nullptr.
    UiElement* elementAt(Vector2 pixel) const;
    /// Every element the renderer draws, bottom to top, with its screen rectangle.
    std::vector<UiDrawItem> uiDrawList() const;
    /// The input field being edited, or nullptr.
    InputField* focusedField() const;
    /// The object whose collider holds the current press, or nullptr.
    GameObject* pressedObject() const;

    /// Replaces how pointer rays find colliders (tests install fakes); an empty picker restores the default,
    /// the physics world's pickCollider (every collider, triggers included).
    void setColliderPicker(ColliderPicker picker) { picker_ = std::move(picker); }

    // Registries, kept by the components themselves (in OnEnable / OnDisable).
    /// Adds an enabled camera (once).
    void addCamera(Camera& camera);
    /// Forgets a camera that is being disabled.
    void removeCamera(Camera& camera);
    /// Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// Adds an enabled canvas (once).
    void addCanvas(Canvas& canvas);
    /// Forgets a canvas that is being disabled.
    void removeCanvas(Canvas& canvas);
    /// Enabled canvases on active objects, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    /// Makes `field` the focused one, ending the edit of the previously focused field.
    void setFocusedField(InputField* field);
    /// Forgets the focus if `field` holds it.
    void clearFocusedField(const InputField* field);

    /// Delivers the presses and releases fed since the last frame, then updates button hover.
    void pointerEvents(Engine& engine) override;
    /// Clears this frame's edges.
    void frameEnd(Engine& engine) override;

    /// Normalised key name: lower case, aliases resolved.
    static std::string keyName(std::string_view name);

private:
    struct PointerEvent {
        bool press = false;
        Vector2 position;
    };
    using KeySet = std::set<std::string, std::less<>>;

    void handlePress(Vector2 pixel);
    void handleRelease(Vector2 pixel);
    void updateHover();
    /// The Button or InputField that takes presses on an element: on its object or the nearest ancestor
    /// within its canvas.
    Behaviour* pointerHandlerFor(const UiElement& element) const;
    /// The enabled ScrollView that holds an element: on its object or the nearest ancestor within its canvas.
    ScrollView* scrollViewFor(const UiElement& element) const;
    /// Tells the armed scroll view where the pointer is; once that makes a drag, lets the armed button go.
    void dragScrollView(Vector2 pixel);
    void sendToObject(GameObject& object, void (Behaviour::*call)());
    GameObject* pickObject(Vector3 origin, Vector3 direction, float maxDistance) const;
    static bool validButton(int button) { return button >= 0 && button < kButtonCount; }

    Engine& engine_;
    Vector2 screenSize_ = kDefaultScreenSize;
    Vector2 position_;
    std::array<bool, kButtonCount> held_{};
    std::array<bool, kButtonCount> down_{};
    std::array<bool, kButtonCount> up_{};
    std::optional<std::int64_t> primaryFinger_;
    KeySet keysHeld_;
    KeySet keysDown_;
    KeySet keysUp_;
    std::vector<PointerEvent> pending_;
    ColliderPicker picker_;
    Ref<GameObject> pressedObject_;
    Ref<Button> pressedButton_;
    Ref<ScrollView> pressedScroll_;
    float wheel_ = 0.0f;
    Ref<Button> hoveredButton_;
    Ref<InputField> focused_;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
};

} // namespace orbit
