#pragma once
/// The preference file's format: the values of a preference store as one JSON document, and back. A text
/// that is not this document at all is damaged as a whole; a value that does not read costs its key alone.

#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orbit {

/// One stored value; the alternatives are in the order of PreferenceStore::Kind.
using PreferenceValue = std::variant<float, std::int32_t, std::string>;
/// Values by key, sorted by key (byte order).
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

/// The file's text for the values: an error when they cannot be encoded (a key that is not UTF-8).
Result<std::string> encodePreferenceFile(const PreferenceValues& values);
/// What a preference file's text holds.
struct DecodedPreferences {
    PreferenceValues values;                 ///< every value that read
    std::vector<std::string> unreadableKeys; ///< one line per value that did not read: its key and why
};

/// The values a file's text holds; values out of range, of an unknown kind or undecodable are left out and
/// named in unreadableKeys. An error, saying what is wrong, only when the text is not a preference file.
Result<DecodedPreferences> decodePreferenceFile(const std::string& text);

/// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF), the same rule the JSON
/// writer applies, so a key that passes can always be written.
bool isValidUtf8(std::string_view text);
/// A key as it can be shown in a log line: bytes outside printable ASCII as \xNN.
std::string printableText(std::string_view text);

} // namespace orbit
