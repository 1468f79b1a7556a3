#pragma once
/// Script actions of the headless runner that feed the Input system and work the on-screen interface:
///
///   {"at": 5, "do": "pointer_down", "x": 540, "y": 300}      press at a pixel (origin bottom-left)
///   {"at": 5, "do": "pointer_down", "object": "Canvas/Start"} ... at the centre of an object's UiRect, or
///                                                             through the main camera at its collider's
///                                                             centre (its position when it has none)
///   {"at": 6, "do": "pointer_up", ...}, {"do": "pointer_move", ...}   the same ways of giving the point
///   {"at": 7, "do": "key_down", "key": "w"}, {"do": "key_up", "key": "w"}
///   {"at": 8, "do": "click", "object": "Canvas/Start"}       click() on the object's Button
///   {"at": 9, "do": "type", "object": "Canvas/Name", "text": "Ann"}  replace an InputField's text and end
///                                                             the edit, running onEndEdit
///   {"at": 0, "do": "screen", "width": 1080, "height": 2340}  set the screen size in pixels
///
/// A click on a button that is not interactable or not shown, or typing into such a field, does nothing
/// and logs why; a missing object, Button or InputField is an error.

namespace orbit {

class HeadlessRunner;

/// Adds the actions above to a runner.
void addInputActions(HeadlessRunner& runner);

} // namespace orbit
