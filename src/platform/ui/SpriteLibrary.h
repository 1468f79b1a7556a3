#pragma once
/// The game's built-in pictures, drawn by code so the game needs no image files: a fixed list of names and,
/// for any of them, RGBA pixels at the size the renderer asks for. Pictures are white and grey so an
/// Image's colour tints them; edges are anti-aliased. The shapes fill the requested size (a "Circle" asked
/// at 200x100 is an ellipse), except the corner radius of the panel shapes, which is a share of the shorter
/// side so corners stay round at any size.
///
///   "White"      opaque white square           "UISprite"  rounded button panel
///   "Background" rounded panel, shaded top down "Circle"    filled disc
///   "Knob"       disc with a ring               "Coin"      disc with a rim and an inner face
///   "Star"       five-pointed star, point up    "Crystal"   cut gem, point down, shaded facets
///   "Arrow"      arrow pointing right           "Checkmark" tick
///   "Cross"      diagonal cross                "Finger"    pointing hand, finger tip up
///   "Ring"       thin circle round a dot

#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class SpriteLibrary {
public:
    /// Largest width or height pixels() draws, in pixels.
    static constexpr int kMaxSize = 4096;

    /// Every picture name, in a fixed order.
    static const std::vector<std::string_view>& names();
    /// Whether a name (exact, case-sensitive) is one of names().
    static bool has(std::string_view name);
    /// The names as "\"A\", \"B\" or \"C\"", for error messages.
    static std::string nameList();
    /// The picture at `width` x `height` pixels (1..kMaxSize each): 4 bytes per pixel (R, G, B, A,
    /// straight alpha), rows from the top of the picture down. An unknown name or a bad size is an error.
    static Result<std::vector<std::uint8_t>> pixels(std::string_view name, int width, int height);
};

} // namespace orbit
