#pragma once
/// The interface's own state: the enabled canvases (they add themselves when enabled), the input field being
/// edited, the button under the pointer and the button a press has armed. The pointer dispatcher hands it
/// every primary press and release first; typed text and key presses reach the focused field through it.
///
/// A press over an on-screen element (see UiTree) belongs to the interface: it arms the Button under it, or
/// focuses the InputField under it, and never reaches colliders; a release over the armed button clicks it.
/// A press inside a ScrollView also arms the view, which is told where the pointer is in every frame it stays
/// down; once the view takes the press as a drag, the armed button is let go and the release clicks nothing.
/// The wheel scrolls the ScrollView under the pointer. Any press not on the focused InputField ends its edit.
/// With a focused field, typed text goes to it, "backspace" deletes and "return" ends the edit.

#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/input/KeyboardListener.h"
#include "platform/scene/EngineSystem.h"
#include "platform/ui/UiTree.h"

#include <cstdint>
#include <vector>

namespace orbit {

class Behaviour;
class Button;
class Canvas;
class Engine;
class InputField;
class ScrollView;
class UiElement;

class UiState final : public EngineSystem, public KeyboardListener {
public:
    /// Listens to the engine's Input for typed text, when it has one.
    explicit UiState(Engine& engine);
    UiState(const UiState&) = delete;
    UiState& operator=(const UiState&) = delete;

    /// The engine's interface state, or nullptr when it has none.
    static UiState* of(Engine& engine);

    /// Adds an enabled canvas (once).
    void addCanvas(Canvas& canvas);
    /// Forgets a canvas that is being disabled.
    void removeCanvas(Canvas& canvas);
    /// Enabled canvases on active objects, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    /// The topmost raycast-target element at a pixel, or nullptr.
    UiElement* elementAt(Vector2 pixel) const;
    /// The pointer is over a raycast-target element of an active canvas. In the frame of a primary press
    /// the answer is the one from the moment of the press, even when a click or a component has since
    /// changed what is on screen, so a press on a control that then goes away is still a press on it.
    bool isPointerOverUi() const;
    /// Every element the renderer draws, bottom to top, with its screen rectangle.
    std::vector<UiDrawItem> drawList() const;

    /// The input field being edited, or nullptr.
    InputField* focusedField() const;
    /// Makes `field` the focused one, ending the edit of the previously focused field.
    void setFocusedField(InputField* field);
    /// Forgets the focus if `field` holds it.
    void clearFocusedField(const InputField* field);

    /// A primary press at a pixel: ends an edit it is not on, then arms or focuses what it hit. Returns
    /// whether the press was on the interface (and so goes no further).
    bool press(Vector2 pixel);
    /// A primary release at a pixel: clicks the armed button when released over it.
    void release(Vector2 pixel);
    /// Marks the button under the pointer as hovered. The interface is searched again only when something
    /// the answer rests on changed since the last search: the pointer's position, a press or a release, the
    /// enabled canvases or the screen's size; a pointer left alone costs nothing per frame.
    void updateHover();
    /// The primary button is still held with the pointer at `pixel`: moves the armed scroll view.
    void pointerHeld(Vector2 pixel);
    /// The wheel turned by `notches` with the pointer at `pixel`: scrolls the scroll view under it.
    void wheel(Vector2 pixel, float notches);

    void textEntered(std::string_view utf8) override;
    void keyPressed(std::string_view key) override;
    /// Forgets this frame's press.
    void frameEnd(Engine& engine) override;

private:
    /// The Button or InputField that takes presses on an element: on its object or the nearest ancestor
    /// within its canvas.
    Behaviour* pointerHandlerFor(const UiElement& element) const;
    /// The enabled ScrollView that holds an element: on its object or the nearest ancestor within its canvas.
    ScrollView* scrollViewFor(const UiElement& element) const;
    Vector2 screenSize() const;

    Engine& engine_;
    Ref<Button> pressedButton_;
    Ref<ScrollView> pressedScroll_;
    Ref<Button> hoveredButton_;
    Ref<InputField> focused_;
    std::vector<Canvas*> canvases_;
    mutable UiDrawScratch scratch_; ///< room for the draw list of presses and hover tests, kept between them
    /// Whether a primary press was handed over this frame, and whether it landed on the interface.
    bool pressedThisFrame_ = false;
    bool pressOverUi_ = false;
    /// A primary release was handed over since the hovered button was last looked for.
    bool releasedSinceHover_ = false;
    /// Counts the canvases' coming and going, so the hover search sees when the interface changed.
    std::uint64_t canvasChanges_ = 0;
    /// What the last hover search looked at; it is current while all of these stay as they are.
    bool hoverSearched_ = false;
    Vector2 hoverPointer_;
    Vector2 hoverScreen_;
    std::uint64_t hoverCanvasChanges_ = 0;
};

} // namespace orbit
