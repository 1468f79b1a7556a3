#pragma once
/// How interface controls show their state. A Button (or InputField) tints the Image on its own object:
/// brighter while the pointer is over it, darker while pressed, greyed and half transparent while it
/// cannot be used. Labels inside buttons and large headings use the bold face, which reads better at
/// phone sizes. A focused input field's caret blinks about twice a second.

#include "app/client/Fonts.h"
#include "platform/Color.h"

namespace orbit {
class Image;
class Text;
} // namespace orbit

namespace orbit::client {

/// The state a control's picture shows.
enum class ControlLook { Normal, Hovered, Pressed, Disabled };

/// `base` as a control in that state draws it.
Color tintFor(Color base, ControlLook look);

/// The look of the control (Button or InputField) on the image's object; Normal when there is none.
ControlLook controlLookOf(const Image& image);

/// Headings from this size (reference pixels) up are bold.
inline constexpr int kBoldHeadingSize = 72;

/// The face a Text draws in.
FontFace faceFor(const Text& text);

/// Whether the caret shows at `seconds` after the game started.
bool caretVisible(double seconds);

} // namespace orbit::client
