#pragma once
/// Who hears typed text and key presses the moment they are fed, before any frame runs: the interface's
/// text editing. Input holds at most one listener and does not own it.

#include <string_view>

namespace orbit {

class KeyboardListener {
public:
    virtual ~KeyboardListener() = default;
    /// Text typed on the keyboard (UTF-8).
    virtual void textEntered(std::string_view utf8) = 0;
    /// A key went down (normalised name, not a repeat of a held key).
    virtual void keyPressed(std::string_view key) = 0;
};

} // namespace orbit
