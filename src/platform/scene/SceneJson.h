#pragma once
/// Parsing the text of a scene file. Scene files are written by our own tools: plain ASCII, no escapes,
/// a few hundred kilobytes of objects, numbers and names. That common form is read by a small direct
/// parser, several times faster than the general one, which matters because every start of the game
/// parses "Main" and its templates. Anything outside the common form (an escape, a byte above 127, a
/// syntax error, a number out of range, very deep nesting) is handed to the general parser, which then
/// gives the very same value or the very same error as before.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace orbit {

/// The JSON value of `text`; throws nlohmann::json::exception when it is not valid JSON.
nlohmann::json parseSceneJson(std::string_view text);

/// The value of `text` when it is in the common form, with the very numbers, keys and types the general
/// parser would give; nullopt for anything else (valid or not).
std::optional<nlohmann::json> parsePlainSceneJson(std::string_view text);

} // namespace orbit
