#pragma once
/// A picture by name from the SpriteLibrary, as image fields and picture fields of components hold it.
/// Scene files give the name as a text ("Coin") or null for none; a name the library does not know is a load
/// error. An empty sprite means "no picture": an Image then draws a plain rectangle of its colour.

#include "platform/scene/Reflection.h"

#include <string>
#include <string_view>

namespace orbit {

class Sprite {
public:
    /// No picture.
    Sprite() = default;
    /// The library's picture of that name; the name must be one of SpriteLibrary::names() (asserts).
    explicit Sprite(std::string_view name);

    /// The picture's name, empty for none.
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }

    friend bool operator==(const Sprite& a, const Sprite& b) { return a.name_ == b.name_; }

private:
    friend struct FieldCodec<Sprite>;
    std::string name_;
};

template <> struct FieldCodec<Sprite> { static const CustomCodec& codec(); };

} // namespace orbit
