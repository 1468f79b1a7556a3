#include "platform/PreferenceFile.h"

#include "platform/compat/BitCast.h"
#include "platform/compat/FloatChars.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

// File format, version 1:
//   {"format":"orbitsling-prefs","version":1,"values":{"<key>":{"<kind>":<value>}, ...}}
// with exactly one member per value:
//   "float":  a JSON number, or "inf", "-inf", "nan" for the values JSON numbers cannot hold
//             (NaN is stored without its sign and payload). Finite floats are written in their
//             shortest form that reads back as the very same float (see floatAsDouble).
//   "int":    a JSON integer within 32 bits.
//   "string": a JSON string, for text that is valid UTF-8.
//   "bytes":  lowercase hex of the raw bytes, for text that is not valid UTF-8 (read back as text);
//             JSON strings can only carry UTF-8, and server replies are stored as they arrived.
// A value that is none of these, including a float or int out of range, costs its key alone; a text that
// is not such a document makes the whole file damaged.

namespace orbit {
namespace {

using json = nlohmann::json;

constexpr std::string_view kFormatName = "orbitsling-prefs";
constexpr int kFormatVersion = 1;
constexpr double kFloatMax = std::numeric_limits<float>::max();
/// Halfway between the largest float and 2^128: from here on a double rounds to infinity as a float.
constexpr double kFloatRoundsToInfinity = kFloatMax + 0x1p103;

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>((high << 4) | low);
    }
    return out;
}

/// The double to write for a finite float: the shortest decimal that reads back as this float, so the file
/// shows 0.1 rather than 0.10000000149011612. Reading goes decimal -> double -> float, which could round
/// twice, so the short form is used only when that path is checked to give the float back; otherwise the
/// float's exact double value is written, which always reads back exactly.
double floatAsDouble(float value) {
    char text[32];
    const auto printed = FloatToChars(std::begin(text), std::end(text), value);
    double shortest = 0.0;
    if (printed.ec == std::errc() &&
        FloatFromChars(std::begin(text), printed.ptr, shortest).ec == std::errc() &&
        std::fabs(shortest) <= kFloatMax &&
        BitCast<std::uint32_t>(static_cast<float>(shortest)) == BitCast<std::uint32_t>(value)) {
        return shortest;
    }
    return static_cast<double>(value);
}

json encodeValue(const PreferenceValue& value) {
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) {
            return {{"float", "nan"}};
        }
        if (std::isinf(*f)) {
            return {{"float", *f > 0 ? "inf" : "-inf"}};
        }
        return {{"float", floatAsDouble(*f)}};
    }
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        return {{"int", *i}};
    }
    const std::string& text = std::get<std::string>(value);
    if (isValidUtf8(text)) {
        return {{"string", text}};
    }
    return {{"bytes", toHex(text)}};
}

/// Reads one value; on failure fills `problem` with what is wrong (without the key).
std::optional<PreferenceValue> decodeValue(const json& item, std::string& problem) {
    if (!item.is_object() || item.size() != 1) {
        problem = "is not an object with exactly one of \"float\", \"int\", \"string\", \"bytes\"";
        return std::nullopt;
    }
    const std::string& kind = item.begin().key();
    const json& raw = item.begin().value();
    if (kind == "float") {
        if (raw.is_number()) {
            const double number = raw.get<double>();
            if (std::fabs(number) <= kFloatMax) {
                return static_cast<float>(number);
            }
            // The shortest text of the largest float ("3.4028235e+38") reads as a double just above it.
            if (std::fabs(number) < kFloatRoundsToInfinity) {
                return number > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
            }
            problem = "holds a float out of range";
            return std::nullopt;
        }
        if (raw.is_string()) {
            const auto& word = raw.get_ref<const std::string&>();
            if (word == "nan") {
                return std::numeric_limits<float>::quiet_NaN();
            }
            if (word == "inf") {
                return std::numeric_limits<float>::infinity();
            }
            if (word == "-inf") {
                return -std::numeric_limits<float>::infinity();
            }
        }
        problem = "has a \"float\" that is not a number";
        return std::nullopt;
    }
    if (kind == "int") {
        if (raw.is_number_unsigned()) {
            const auto number = raw.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(number);
            }
        } else if (raw.is_number_integer()) {
            const auto number = raw.get<std::int64_t>();
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(number);
            }
        }
        problem = "has an \"int\" that is not a 32-bit whole number";
        return std::nullopt;
    }
    if (kind == "string") {
        if (raw.is_string()) {
            return raw.get<std::string>();
        }
        problem = "has a \"string\" that is not text";
        return std::nullopt;
    }
    if (kind == "bytes") {
        if (raw.is_string()) {
            if (auto bytes = fromHex(raw.get_ref<const std::string&>())) {
                return std::move(*bytes);
            }
        }
        problem = "has \"bytes\" that are not lowercase hex pairs";
        return std::nullopt;
    }
    problem = "has the unknown kind \"" + printableText(kind) + "\"";
    return std::nullopt;
}

/// Parses a whole file; on failure fills `problem` with what is wrong.
std::optional<DecodedPreferences> decodeFile(const std::string& text, std::string& problem) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        problem = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = "the top level is not an object";
        return std::nullopt;
    }
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormatName) {
        problem = "\"format\" is not \"" + std::string(kFormatName) + "\"";
        return std::nullopt;
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion) {
        problem = "\"version\" is not " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        problem = "\"values\" is not an object";
        return std::nullopt;
    }
    DecodedPreferences result;
    for (const auto& [key, item] : values->items()) {
        std::string itemProblem;
        if (auto value = decodeValue(item, itemProblem)) {
            result.values.emplace(key, std::move(*value));
        } else {
            result.unreadableKeys.push_back("value \"" + printableText(key) + "\" " + itemProblem);
        }
    }
    return result;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string printableText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

Result<std::string> encodePreferenceFile(const PreferenceValues& values) {
    try {
        json encoded = json::object();
        for (const auto& [key, value] : values) {
            encoded[key] = encodeValue(value);
        }
        const json document = {
            {"format", kFormatName}, {"version", kFormatVersion}, {"values", std::move(encoded)}};
        return document.dump(1) + "\n";
    } catch (const json::exception& e) {
        return Error{std::string("cannot encode the values: ") + e.what()};
    }
}

Result<DecodedPreferences> decodePreferenceFile(const std::string& text) {
    std::string problem;
    if (std::optional<DecodedPreferences> values = decodeFile(text, problem)) {
        return std::move(*values);
    }
    return Error{problem};
}

} // namespace orbit
