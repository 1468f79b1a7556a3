#include "platform/scene/SceneDocument.h"

#include "platform/compat/FloatChars.h"
#include "platform/compat/MakeUnique.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace orbit {

using json = nlohmann::json;

namespace {

// Each block a document takes is twice its last, up to a size that "Main" and its templates fill a
// handful of: a material file needs a few hundred bytes, a scene a few hundred kilobytes.
constexpr std::size_t kBlockBytes = 64 * 1024;

/// Counts are stored in 32 bits; no scene file comes near.
std::uint32_t countOf(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a scene value holds more than 4294967295 items or bytes");
    }
    return static_cast<std::uint32_t>(size);
}

/// Sorts an object's members by key; of a repeated key only the last stays, as a JSON library keeps it.
/// Returns how many members are left.
std::size_t sortMembers(std::span<SceneMember> members) {
    auto byKey = [](const SceneMember& a, const SceneMember& b) { return a.key < b.key; };
    // Objects in scene files have a handful of members, for which a stable insertion sort needs no buffer.
    constexpr std::size_t kFewMembers = 16;
    if (members.size() <= kFewMembers) {
        for (std::size_t i = 1; i < members.size(); ++i) {
            const SceneMember moving = members[i];
            std::size_t at = i;
            for (; at > 0 && byKey(moving, members[at - 1]); --at) {
                members[at] = members[at - 1];
            }
            members[at] = moving;
        }
    } else {
        std::stable_sort(members.begin(), members.end(), byKey);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].key == members[i].key) {
            continue; // a later one of the same key follows
        }
        members[kept++] = members[i];
    }
    return kept;
}

} // namespace

SceneValue SceneValue::ofBoolean(bool value) {
    SceneValue v;
    v.kind_ = Kind::Boolean;
    v.boolean_ = value;
    return v;
}

SceneValue SceneValue::ofUnsigned(std::uint64_t value) {
    SceneValue v;
    v.kind_ = Kind::Unsigned;
    v.unsigned_ = value;
    return v;
}

SceneValue SceneValue::ofSigned(std::int64_t value) {
    SceneValue v;
    v.kind_ = Kind::Signed;
    v.signed_ = value;
    return v;
}

SceneValue SceneValue::ofFloating(double value) {
    SceneValue v;
    v.kind_ = Kind::Floating;
    v.floating_ = value;
    return v;
}

SceneValue SceneValue::ofText(std::string_view text) {
    SceneValue v;
    v.kind_ = Kind::Text;
    v.count_ = countOf(text.size());
    v.text_ = text.data();
    return v;
}

SceneValue SceneValue::ofList(std::span<const SceneValue> items) {
    SceneValue v;
    v.kind_ = Kind::List;
    v.count_ = countOf(items.size());
    v.items_ = items.data();
    return v;
}

SceneValue SceneValue::ofObject(std::span<const SceneMember> members) {
    SceneValue v;
    v.kind_ = Kind::Object;
    v.count_ = countOf(members.size());
    v.members_ = members.data();
    return v;
}

double SceneValue::number() const {
    switch (kind_) {
    case Kind::Unsigned:
        return static_cast<double>(unsigned_);
    case Kind::Signed:
        return static_cast<double>(signed_);
    case Kind::Floating:
        return floating_;
    default:
        return 0;
    }
}

float SceneValue::numberAsFloat() const {
    switch (kind_) {
    case Kind::Unsigned:
        return static_cast<float>(unsigned_);
    case Kind::Signed:
        return static_cast<float>(signed_);
    case Kind::Floating:
        return static_cast<float>(floating_);
    default:
        return 0;
    }
}

std::int64_t SceneValue::integer() const {
    switch (kind_) {
    case Kind::Unsigned:
        return static_cast<std::int64_t>(unsigned_);
    case Kind::Signed:
        return signed_;
    default:
        return 0;
    }
}

std::span<const SceneValue> SceneValue::items() const {
    return isList() ? std::span<const SceneValue>(items_, count_) : std::span<const SceneValue>();
}

std::span<const SceneMember> SceneValue::members() const {
    return isObject() ? std::span<const SceneMember>(members_, count_) : std::span<const SceneMember>();
}

const SceneValue* SceneValue::find(std::string_view key) const {
    // Objects in scene files have a handful of members: a straight look beats a binary search.
    for (const SceneMember& member : members()) {
        if (member.key == key) {
            return &member.value;
        }
    }
    return nullptr;
}

namespace {

/// A value's JSON form without its items or members.
json shellOf(const SceneValue& value) {
    switch (value.kind()) {
    case SceneValue::Kind::Null:
        return nullptr;
    case SceneValue::Kind::Boolean:
        return value.boolean();
    case SceneValue::Kind::Unsigned:
        return static_cast<std::uint64_t>(value.integer());
    case SceneValue::Kind::Signed:
        return value.integer();
    case SceneValue::Kind::Floating:
        return value.number();
    case SceneValue::Kind::Text:
        return std::string(value.text());
    case SceneValue::Kind::List: {
        json list = json::array();
        list.get_ref<json::array_t&>().reserve(value.size());
        return list;
    }
    case SceneValue::Kind::Object:
        return json::object();
    }
    return nullptr;
}

} // namespace

json SceneValue::toJson() const {
    // Without recursion: a document may nest as deep as its text did.
    struct Open {
        const SceneValue* source;
        std::size_t next;
        json* target;
    };
    json out = shellOf(*this);
    std::vector<Open> open;
    if (size() > 0) {
        open.push_back({this, 0, &out});
    }
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.source->size()) {
            open.pop_back();
            continue;
        }
        const std::size_t index = top.next++;
        const SceneValue* child = nullptr;
        json* slot = nullptr;
        if (top.source->isList()) {
            child = &top.source->items()[index];
            slot = &top.target->emplace_back(shellOf(*child));
        } else {
            const SceneMember& member = top.source->members()[index];
            child = &member.value;
            slot = &(*top.target)[std::string(member.key)];
            *slot = shellOf(*child);
        }
        // The slot stays put: its container gets no more elements until the child is done.
        if (child->size() > 0) {
            open.push_back({child, 0, slot});
        }
    }
    return out;
}

SceneDocument::~SceneDocument() = default;

void* SceneDocument::allocate(std::size_t bytes, std::size_t alignment) {
    const std::size_t skip = (alignment - reinterpret_cast<std::uintptr_t>(free_) % alignment) % alignment;
    if (free_ == nullptr || freeBytes_ < skip + bytes) {
        const std::size_t blockBytes = std::min(2 * lastBlockBytes_, kBlockBytes);
        if (bytes > blockBytes / 4) {
            // A big piece gets a block of its own, so the current block's room is not thrown away.
            return blocks_.emplace_back(MakeUniqueForOverwrite<std::byte[]>(bytes)).get();
        }
        free_ = blocks_.emplace_back(MakeUniqueForOverwrite<std::byte[]>(blockBytes)).get();
        freeBytes_ = blockBytes;
        lastBlockBytes_ = blockBytes;
        return allocate(bytes, alignment);
    }
    std::byte* at = free_ + skip;
    free_ = at + bytes;
    freeBytes_ -= skip + bytes;
    return at;
}

template <typename T> std::span<const T> SceneDocument::keep(std::span<const T> values) {
    if (values.empty()) {
        return {};
    }
    T* copy = static_cast<T*>(allocate(values.size_bytes(), alignof(T)));
    std::memcpy(static_cast<void*>(copy), values.data(), values.size_bytes());
    return {copy, values.size()};
}

std::string_view SceneDocument::keep(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    char* copy = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(copy, text.data(), text.size());
    return {copy, text.size()};
}

namespace {

/// What a byte may be in the common form, as bits: JSON's white space, and a byte a text may hold as it
/// is (printable ASCII but the quote and the backslash). The space is both.
constexpr std::uint8_t kSpace = 1;
constexpr std::uint8_t kPlainText = 2;
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (std::size_t byte = 0x20; byte <= 0x7e; ++byte) {
        classes[byte] = kPlainText;
    }
    classes['"'] = 0;
    classes['\\'] = 0;
    for (const char space : {'\n', '\r', '\t'}) {
        classes[static_cast<unsigned char>(space)] = kSpace;
    }
    classes[' '] = kSpace | kPlainText;
    return classes;
}();

bool isSpace(char c) {
    return (kByteClass[static_cast<unsigned char>(c)] & kSpace) != 0;
}

bool isPlainText(char c) {
    return (kByteClass[static_cast<unsigned char>(c)] & kPlainText) != 0;
}

constexpr std::uint64_t kEightSpaces = 0x2020202020202020ULL;

} // namespace

/// Recursive descent over the common form; every `false` means "not the common form", never an error
/// of its own, so the general parser has the last word on what is wrong.
class SceneDocument::CommonFormParser {
public:
    CommonFormParser(SceneDocument& document, std::string_view text)
        : document_(document), at_(text.data()), end_(text.data() + text.size()) {}

    bool parse(SceneValue& out) {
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
        while (at_ != end_ && isSpace(*at_)) {
            ++at_;
            skipSpaceRun();
        }
    }

    /// Our tools indent with runs of spaces: a run is stepped over eight bytes at a time, up to the first
    /// byte that is not a space.
    void skipSpaceRun() {
        if constexpr (std::endian::native == std::endian::little) {
            while (end_ - at_ >= 8) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, at_, 8);
                const std::uint64_t others = eight ^ kEightSpaces; // a space is a zero byte here
                if (others != 0) {
                    at_ += std::countr_zero(others) / 8;
                    return;
                }
                at_ += 8;
            }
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

    bool value(SceneValue& out, int depth) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return list(out, depth + 1);
        case '"': {
            std::string_view text;
            if (!string(text)) {
                return false;
            }
            out = SceneValue::ofText(text);
            return true;
        }
        case 't':
            out = SceneValue::ofBoolean(true);
            return word("true");
        case 'f':
            out = SceneValue::ofBoolean(false);
            return word("false");
        case 'n':
            out = SceneValue();
            return word("null");
        default:
            return number(out);
        }
    }

    /// Plain printable ASCII between quotes; an escape or any other byte is not the common form.
    bool string(std::string_view& text) {
        ++at_; // the opening quote
        const char* start = at_;
        skipPlainTextWords();
        while (at_ != end_ && isPlainText(*at_)) {
            ++at_;
        }
        if (at_ == end_ || *at_ != '"') {
            return false;
        }
        text = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_; // the closing quote
        return true;
    }

    /// Steps over a text eight bytes at a time while all eight may stand in it as they are; the byte by byte
    /// loop sees the rest. Each test below is the classic one for "some byte of the word is ...": it may
    /// fire for a word that has none, never miss one that has.
    void skipPlainTextWords() {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
            constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
            auto hasZeroByte = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
            while (end_ - at_ >= 8) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, at_, 8);
                const std::uint64_t control = (eight - kOnes * 0x20) & ~eight & kHighBits; // below 0x20
                const std::uint64_t beyondAscii = ((eight + kOnes) | eight) & kHighBits;   // above 0x7e
                const std::uint64_t quote = hasZeroByte(eight ^ (kOnes * '"'));
                const std::uint64_t backslash = hasZeroByte(eight ^ (kOnes * '\\'));
                if ((control | beyondAscii | quote | backslash) != 0) {
                    return;
                }
                at_ += 8;
            }
        }
    }

    /// JSON's number grammar. Integers beyond 64 bits and doubles out of range are left to the general
    /// parser.
    bool number(SceneValue& out) {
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
        if (integer && *start == '-') {
            std::int64_t n = 0;
            const auto [ptr, ec] = std::from_chars(start, at_, n);
            out = SceneValue::ofSigned(n);
            return ec == std::errc() && ptr == at_;
        }
        if (integer) {
            std::uint64_t n = 0;
            const auto [ptr, ec] = std::from_chars(start, at_, n);
            out = SceneValue::ofUnsigned(n);
            return ec == std::errc() && ptr == at_;
        }
        double d = 0;
        const auto [ptr, ec] = FloatFromChars(start, at_, d);
        out = SceneValue::ofFloating(d);
        return ec == std::errc() && ptr == at_;
    }

    bool skipDigits() {
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
            ++at_;
        }
        return at_ != start;
    }

    // The items and members of the lists and objects still open sit on one stack each; a closed one is
    // copied into the document in one piece.
    bool object(SceneValue& out, int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        ++at_; // '{'
        skipSpace();
        if (take('}')) {
            out = SceneValue::ofObject({});
            return true;
        }
        const std::size_t first = members_.size();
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
            SceneValue member;
            if (!value(member, depth)) {
                return false;
            }
            members_.push_back({key, member});
            skipSpace();
            if (take('}')) {
                break;
            }
            if (!take(',')) {
                return false;
            }
            skipSpace();
        }
        const std::span<SceneMember> open = std::span(members_).subspan(first);
        out = SceneValue::ofObject(document_.keep<SceneMember>(open.first(sortMembers(open))));
        members_.resize(first);
        return true;
    }

    bool list(SceneValue& out, int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        ++at_; // '['
        skipSpace();
        if (take(']')) {
            out = SceneValue::ofList({});
            return true;
        }
        const std::size_t first = items_.size();
        while (true) {
            SceneValue item;
            if (!value(item, depth)) {
                return false;
            }
            items_.push_back(item);
            skipSpace();
            if (take(']')) {
                break;
            }
            if (!take(',')) {
                return false;
            }
            skipSpace();
        }
        out = SceneValue::ofList(document_.keep<SceneValue>(std::span(items_).subspan(first)));
        items_.resize(first);
        return true;
    }

    SceneDocument& document_;
    const char* at_;
    const char* end_;
    std::vector<SceneValue> items_;
    std::vector<SceneMember> members_;
};

/// Copies a JSON library value into a document, texts included, without recursion: the general parser
/// takes nesting of any depth.
class SceneDocument::JsonCopier {
public:
    explicit JsonCopier(SceneDocument& document) : document_(document) {}

    SceneValue copy(const json& root) {
        struct Open {
            const json* source;
            json::const_iterator next;
            std::size_t first;
        };
        if (!root.is_array() && !root.is_object()) {
            return scalar(root);
        }
        std::vector<Open> open;
        open.push_back({&root, root.cbegin(), 0});
        while (true) {
            Open& top = open.back();
            if (top.next != top.source->cend()) {
                const json& child = *top.next;
                if (child.is_array() || child.is_object()) {
                    open.push_back(
                        {&child, child.cbegin(), child.is_array() ? items_.size() : members_.size()});
                } else {
                    place(top, scalar(child));
                }
                continue;
            }
            SceneValue done;
            if (top.source->is_array()) {
                done = SceneValue::ofList(document_.keep<SceneValue>(std::span(items_).subspan(top.first)));
                items_.resize(top.first);
            } else {
                // A JSON library's objects are sorted by key already, each key once.
                done =
                    SceneValue::ofObject(document_.keep<SceneMember>(std::span(members_).subspan(top.first)));
                members_.resize(top.first);
            }
            open.pop_back();
            if (open.empty()) {
                return done;
            }
            place(open.back(), done);
        }
    }

private:
    template <typename Open> void place(Open& parent, SceneValue value) {
        if (parent.source->is_array()) {
            items_.push_back(value);
        } else {
            members_.push_back({document_.keep(std::string_view(parent.next.key())), value});
        }
        ++parent.next;
    }

    SceneValue scalar(const json& value) {
        switch (value.type()) {
        case json::value_t::boolean:
            return SceneValue::ofBoolean(value.get<bool>());
        case json::value_t::number_unsigned:
            return SceneValue::ofUnsigned(value.get<std::uint64_t>());
        case json::value_t::number_integer:
            return SceneValue::ofSigned(value.get<std::int64_t>());
        case json::value_t::number_float:
            return SceneValue::ofFloating(value.get<double>());
        case json::value_t::string:
            return SceneValue::ofText(document_.keep(std::string_view(value.get_ref<const std::string&>())));
        default:
            return {}; // null, and kinds no parser gives
        }
    }

    SceneDocument& document_;
    std::vector<SceneValue> items_;
    std::vector<SceneMember> members_;
};

std::shared_ptr<const SceneDocument> SceneDocument::parseCommonForm(std::string text) {
    auto document = std::make_shared<SceneDocument>(Key{});
    document->text_ = std::move(text);
    if (!CommonFormParser(*document, document->text_).parse(document->root_)) {
        return nullptr;
    }
    return document;
}

Result<std::shared_ptr<const SceneDocument>> SceneDocument::parse(std::string text) {
    auto document = std::make_shared<SceneDocument>(Key{});
    document->text_ = std::move(text);
    if (CommonFormParser(*document, document->text_).parse(document->root_)) {
        return std::shared_ptr<const SceneDocument>(std::move(document));
    }
    json general;
    try {
        general = json::parse(document->text_);
    } catch (const json::exception& e) {
        // Also a number too large for a double, which the parser reports as out of range.
        return Error{std::string("not valid JSON: ") + e.what()};
    }
    return fromJson(general);
}

std::shared_ptr<const SceneDocument> SceneDocument::fromJson(const json& value) {
    auto document = std::make_shared<SceneDocument>(Key{});
    document->root_ = JsonCopier(*document).copy(value);
    return document;
}

} // namespace orbit
