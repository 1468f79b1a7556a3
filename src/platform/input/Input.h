#pragma once
/// The state of the input devices. The desktop app (from window events) and scripts (from actions) feed it
/// between frames; components query it during the frame.
///
/// Pointer. Mouse buttons 0 (primary), 1 and 2 and a position in screen pixels (origin bottom-left, y up).
/// Touches drive the primary pointer: the first finger down moves, presses and releases it, and other
/// fingers are ignored until it lifts. A press or release fed between frames makes that edge true for the
/// whole next frame; edges clear at the end of the frame. A button shows at most one edge per frame, so a
/// quick click reads as the player meant it: a press and its release fed before the same frame show in two
/// frames (the press, then the release in the next), and so do a release and the next press. Whatever is
/// fed after such a held-back edge (moves and other buttons too) waits behind it, in the order fed. A press
/// while the button is already held, or a release while it is not, is ignored. Primary presses and
/// releases also queue up, in the order they take effect, for the pointer dispatcher to deliver before
/// Update.
///
/// Keys. Names as the window system gives them ("w", "space", "escape", "return", "left shift"), compared
/// without regard to case; "esc" and "enter" stand for "escape" and "return". Same edge rules as buttons.
/// Typed text and key presses also go at once to the keyboard listener, if one is set.

#include "platform/Vector2.h"
#include "platform/scene/EngineSystem.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Engine;
class KeyboardListener;

/// A primary-button press or release, as fed.
struct PointerEvent {
    bool press = false; ///< a press, else a release
    Vector2 position;   ///< screen pixels, origin bottom-left
};

class Input final : public EngineSystem {
public:
    /// Mouse buttons 0 .. kButtonCount - 1 exist.
    static constexpr int kButtonCount = 3;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The engine's input system, or nullptr when it has none.
    static Input* of(Engine& engine);

    // Fed by the app or scripts, between frames.
    /// The pointer moved to a pixel.
    void pointerMoved(Vector2 pixel);
    /// A mouse button (0 primary) went down at a pixel.
    void pointerPressed(Vector2 pixel, int button = 0);
    /// A mouse button went up at a pixel.
    void pointerReleased(Vector2 pixel, int button = 0);
    /// The mouse wheel turned by `notches` (positive: away from the user); handed over with the next
    /// frame's pointer events.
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
    /// Text typed on the keyboard (UTF-8): goes to the keyboard listener, if any.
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

    /// Hands over the primary presses and releases queued since the last call, in the order fed. The list
    /// stays valid until the next call; events fed meanwhile wait for that call.
    const std::vector<PointerEvent>& takePointerEvents();
    /// Hands over the wheel's turn (notches) since the last call.
    float takeWheel();
    /// Sets who hears typed text and key presses (nullptr: nobody); it must outlive this system.
    void setKeyboardListener(KeyboardListener* listener) { keyboard_ = listener; }

    /// Clears this frame's edges, then lets held-back events take effect for the next frame.
    void frameEnd(Engine& engine) override;

    /// Normalised key name: lower case, aliases resolved.
    static std::string keyName(std::string_view name);

private:
    using KeySet = std::set<std::string, std::less<>>;

    /// A pointer event waiting for a frame in which it is the button's only edge.
    struct HeldBackEvent {
        enum class Kind { Move, Press, Release } kind = Kind::Move;
        Vector2 pixel;
        int button = 0;
    };

    static bool validButton(int button) { return button >= 0 && button < kButtonCount; }
    /// The event can take effect now: nothing is held back before it, and a press or release would be its
    /// button's first edge of the frame.
    bool canApplyNow(const HeldBackEvent& event) const;
    void apply(const HeldBackEvent& event);
    void feed(const HeldBackEvent& event);

    Vector2 position_;
    std::array<bool, kButtonCount> held_{};
    std::array<bool, kButtonCount> down_{};
    std::array<bool, kButtonCount> up_{};
    std::optional<std::int64_t> primaryFinger_;
    KeySet keysHeld_;
    KeySet keysDown_;
    KeySet keysUp_;
    std::vector<PointerEvent> pending_;
    std::vector<PointerEvent>
        taken_; ///< the last list handed over; swapped with pending_, so no frame allocates
    std::vector<HeldBackEvent> heldBack_;
    float wheel_ = 0.0f;
    KeyboardListener* keyboard_ = nullptr;
};

} // namespace orbit
