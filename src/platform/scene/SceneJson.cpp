#include "platform/scene/SceneJson.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace orbit {
namespace {

using json = nlohmann::json;

/// Recursive descent over the common form; every `false` means "not the common form", never an error
/// of its own, so the general parser has the last word on what is wrong.
class PlainParser {
public:
    explicit PlainParser(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool document(json& out) {
        skipSpace();
        if (!value(out, 0)) {
            return false;
        }
        skipSpace();
        return at_ == end_;
    }

private:
    // Deeper nesting goes to the general parser, which has always dealt with it.
    static constexpr int kMaxDepth = 128;

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    bool take(char c) {
        if (at_ != end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool word(std::string_view text) {
        if (static_cast<std::size_t>(end_ - at_) < text.size() ||
            std::string_view(at_, text.size()) != text) {
            return false;
        }
        at_ += text.size();
        return true;
    }

    bool value(json& out, int depth) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string_view text;
            if (!string(text)) {
                return false;
            }
            out = std::string(text);
            return true;
        }
        case 't':
            out = true;
            return word("true");
        case 'f':
            out = false;
            return word("false");
        case 'n':
            out = nullptr;
            return word("null");
        default:
            return number(out);
        }
    }

    /// Plain printable ASCII between quotes; an escape or any other byte is not the common form.
    bool string(std::string_view& text) {
        ++at_; // the opening quote
        const char* start = at_;
        while (at_ != end_ && *at_ != '"') {
            const auto byte = static_cast<unsigned char>(*at_);
            if (byte < 0x20 || byte > 0x7e || byte == '\\') {
                return false;
            }
            ++at_;
        }
        if (at_ == end_) {
            return false;
        }
        text = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_; // the closing quote
        return true;
    }

    /// JSON's number grammar; non-negative integers are unsigned, negative ones signed, the rest double,
    /// as the general parser has them. Integers beyond 64 bits and doubles out of range are left to it.
    bool number(json& out) {
        const char* start = at_;
        take('-');
        if (take('0')) {
            // no further digits after a leading zero
        } else if (at_ != end_ && *at_ >= '1' && *at_ <= '9') {
            skipDigits();
        } else {
            return false;
        }
        bool integer = true;
        if (take('.')) {
            integer = false;
            if (!skipDigits()) {
                return false;
            }
        }
        if (take('e') || take('E')) {
            integer = false;
            if (!take('+')) {
                take('-');
            }
            if (!skipDigits()) {
                return false;
            }
        }
        if (integer) {
            if (*start == '-') {
                std::int64_t n = 0;
                const auto [ptr, ec] = std::from_chars(start, at_, n);
                out = n;
                return ec == std::errc() && ptr == at_;
            }
            std::uint64_t n = 0;
            const auto [ptr, ec] = std::from_chars(start, at_, n);
            out = n;
            return ec == std::errc() && ptr == at_;
        }
        double d = 0;
        const auto [ptr, ec] = std::from_chars(start, at_, d);
        out = d;
        return ec == std::errc() && ptr == at_;
    }

    bool skipDigits() {
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
            ++at_;
        }
        return at_ != start;
    }

    bool object(json& out, int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        ++at_; // '{'
        out = json::object();
        skipSpace();
        if (take('}')) {
            return true;
        }
        json::object_t& members = *out.get_ptr<json::object_t*>();
        while (true) {
            std::string_view key;
            if (at_ == end_ || *at_ != '"' || !string(key)) {
                return false;
            }
            skipSpace();
            if (!take(':')) {
                return false;
            }
            skipSpace();
            // A repeated key keeps its last value, as with the general parser.
            json& member = members[std::string(key)];
            if (!value(member, depth)) {
                return false;
            }
            skipSpace();
            if (take('}')) {
                return true;
            }
            if (!take(',')) {
                return false;
            }
            skipSpace();
        }
    }

    bool array(json& out, int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        ++at_; // '['
        out = json::array();
        skipSpace();
        if (take(']')) {
            return true;
        }
        json::array_t& items = *out.get_ptr<json::array_t*>();
        while (true) {
            if (!value(items.emplace_back(), depth)) {
                return false;
            }
            skipSpace();
            if (take(']')) {
                return true;
            }
            if (!take(',')) {
                return false;
            }
            skipSpace();
        }
    }

    const char* at_;
    const char* end_;
};

} // namespace

std::optional<json> parsePlainSceneJson(std::string_view text) {
    json out;
    if (!PlainParser(text).document(out)) {
        return std::nullopt;
    }
    return out;
}

json parseSceneJson(std::string_view text) {
    if (std::optional<json> plain = parsePlainSceneJson(text)) {
        return std::move(*plain);
    }
    return json::parse(text);
}

} // namespace orbit
