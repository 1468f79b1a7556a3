/*
 * Turns JSON values into text even when their strings hold bytes that are not UTF-8. The plain
 * dump is tried first, and only a type error from it leads to a recursive copy with repaired
 * strings, which is dumped again with the same indent. The copy and outside callers share one
 * escaping routine, which walks a text from the front, keeping whole sequences and spelling out
 * stray bytes.
 */
#include "platform/headless/DumpText.h"

#include "platform/PreferenceFile.h"

#include <nlohmann/json.hpp>

namespace orbit {
namespace {

using json = nlohmann::json;

/// Length of the valid UTF-8 sequence at the start of `text`, or 0 when its first byte starts none.
std::size_t validSequenceLength(std::string_view text) {
    // Reads the first byte, so `text` must not be empty; the loop in escapeInvalidUtf8 ensures
    // that.
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    // A sequence cut off by the end of the text counts as invalid, so its lead byte is escaped.
    if (length == 0 || length > text.size() || !isValidUtf8(text.substr(0, length))) {
        return 0;
    }
    return length;
}

json withValidText(const json& value) {
    if (value.is_string()) {
        return escapeInvalidUtf8(value.get_ref<const std::string&>());
    }
    if (value.is_array()) {
        json copy = json::array();
        for (const json& element : value) {
            copy.push_back(withValidText(element));
        }
        return copy;
    }
    if (value.is_object()) {
        json copy = json::object();
        for (const auto& [key, element] : value.items()) {
            copy[escapeInvalidUtf8(key)] = withValidText(element);
        }
        return copy;
    }
    return value;
}

} // namespace

std::string escapeInvalidUtf8(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (const std::size_t length = validSequenceLength(text); length > 0) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const auto byte = static_cast<unsigned char>(text.front());
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
        // Moves on by one byte only, so valid text right after a stray byte survives: 0xFF then
        // "A" gives \xffA.
        text.remove_prefix(1);
    }
    return out;
}

std::string dumpText(const json& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const json::type_error&) {
        // Only a text that is not UTF-8 makes dump() throw; the copy costs nothing on the usual path.
        return withValidText(value).dump(indent);
    }
}

} // namespace orbit
