#pragma once
/// A scene file parsed for building objects from it. Every start of the game parses "Main" and its
/// templates, a few hundred kilobytes of objects, numbers and names, so the parsed form is made to be
/// cheap: all values of a document sit in a few large blocks it owns, and texts are views into the file's
/// own text, kept by the document. Nothing is allocated per value.
///
/// Scene files are written by our own tools: plain ASCII, no escapes. That common form is read by a small
/// direct parser. Anything outside it (an escape, a byte above 127, a syntax error, a number out of range,
/// very deep nesting) is handed to the general JSON parser, which then gives the very same value or the
/// very same error as before, and its value is copied into the document.

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orbit {

struct SceneMember;

/// One value of a scene document: a view that lives as long as its document. Numbers keep the kind the
/// general JSON parser gives them (non-negative integers unsigned, negative ones signed, the rest
/// floating), because fields read them differently.
class SceneValue {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Unsigned, Signed, Floating, Text, List, Object };

    SceneValue() = default; ///< null

    static SceneValue ofBoolean(bool value);
    static SceneValue ofUnsigned(std::uint64_t value);
    static SceneValue ofSigned(std::int64_t value);
    static SceneValue ofFloating(double value);
    /// The text must outlive the value; so must the items and members below.
    static SceneValue ofText(std::string_view text);
    static SceneValue ofList(std::span<const SceneValue> items);
    /// `members` sorted by key, each key once.
    static SceneValue ofObject(std::span<const SceneMember> members);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isInteger() const { return kind_ == Kind::Unsigned || kind_ == Kind::Signed; }
    bool isNumber() const { return isInteger() || kind_ == Kind::Floating; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isList() const { return kind_ == Kind::List; }
    bool isObject() const { return kind_ == Kind::Object; }

    /// Only for booleans.
    bool boolean() const { return boolean_; }
    /// Any number as a double, or as a float, converted from the number's own kind as a JSON library
    /// converts it. Only for numbers.
    double number() const;
    float numberAsFloat() const;
    /// An integer as a signed 64-bit one (an unsigned one above its range wraps). Only for integers.
    std::int64_t integer() const;
    /// Only for texts.
    std::string_view text() const { return {text_, count_}; }
    /// The items of a list; empty for any other kind.
    std::span<const SceneValue> items() const;
    /// The members of an object, sorted by key, each key once (a repeated key keeps its last value); empty
    /// for any other kind.
    std::span<const SceneMember> members() const;
    /// How many items or members; 0 for a value that holds none.
    std::size_t size() const { return isList() || isObject() ? count_ : 0; }
    /// The member named `key` of an object; nullptr when there is none or this is no object.
    const SceneValue* find(std::string_view key) const;

    /// The same value as a JSON library value, for code that reads JSON (custom field types, materials).
    nlohmann::json toJson() const;

private:
    Kind kind_ = Kind::Null;
    std::uint32_t count_ = 0; ///< a text's length, a list's items, an object's members
    union {
        bool boolean_;
        std::uint64_t unsigned_ = 0;
        std::int64_t signed_;
        double floating_;
        const char* text_;
        const SceneValue* items_;
        const SceneMember* members_;
    };
};

struct SceneMember {
    std::string_view key;
    SceneValue value;
};

// Values are copied into the document's blocks byte for byte and never destroyed one by one.
static_assert(std::is_trivially_copyable_v<SceneValue> && std::is_trivially_destructible_v<SceneValue>);
static_assert(std::is_trivially_copyable_v<SceneMember> && std::is_trivially_destructible_v<SceneMember>);

/// A parsed scene file: its root value and everything the root holds.
class SceneDocument {
    struct Key {
        explicit Key() = default;
    };

public:
    /// The document of `text`; an error "not valid JSON: ..." in the general parser's words when the text
    /// is not JSON.
    static Result<std::shared_ptr<const SceneDocument>> parse(std::string text);
    /// The document of `text` when it is in the common form; nullptr for anything else, valid or not.
    static std::shared_ptr<const SceneDocument> parseCommonForm(std::string text);
    /// A document holding a copy of `value`.
    static std::shared_ptr<const SceneDocument> fromJson(const nlohmann::json& value);

    explicit SceneDocument(Key) {}
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;
    ~SceneDocument();

    const SceneValue& root() const { return root_; }

private:
    class CommonFormParser;
    class JsonCopier;

    /// Copies into the document's blocks; what the parsers build values with.
    template <typename T> std::span<const T> keep(std::span<const T> values);
    std::string_view keep(std::string_view text);
    void* allocate(std::size_t bytes, std::size_t alignment);

    std::string text_; ///< the file's text, which common-form texts point into
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    std::size_t freeBytes_ = 0;
    std::size_t lastBlockBytes_ = 256; ///< so that the first block has 512 bytes
    SceneValue root_;
};

} // namespace orbit
