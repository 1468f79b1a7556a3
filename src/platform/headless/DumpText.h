#pragma once
/// JSON text for the state dump that never fails: a JSON text can only carry UTF-8, and the game holds
/// bytes that are not (a preference string stored as it arrived, a scene file's stray byte quoted by a
/// parser message). Such bytes are written as the four characters \xNN, valid text around them as it is.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace orbit {

/// `value` as JSON text with `indent` spaces per level (nlohmann's layout); never throws on text.
std::string dumpText(const nlohmann::json& value, int indent);

/// `text` with every byte that is not part of a valid UTF-8 sequence replaced by \xNN.
std::string escapeInvalidUtf8(std::string_view text);

} // namespace orbit
