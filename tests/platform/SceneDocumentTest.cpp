/*
 * Holds the scene document to the general JSON parser: the same text must give the same values
 * with the same number kinds, or the same error. Text goes through SceneDocument::parse, comes
 * back through toJson and is compared by sameValue with what json::parse made of it. Where
 * parseCommonForm, the quick path, gives a document, that is compared as well, and a null from it
 * means it declined the text. The later tests read the document directly for number conversion,
 * member lookup and extreme nesting.
 */
#include "platform/scene/SceneDocument.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>

namespace orbit {
namespace {

using json = nlohmann::json;

/// Equal values of equal kinds all the way down: json's own == takes 5u and 5.0 for the same, and the
/// loader reads unsigned, signed and floating numbers differently.
::testing::AssertionResult sameValue(const json& a, const json& b, const std::string& where = "$") {
    // The kinds are compared first, so each branch below may test a alone and read b the same way.
    // The path in where grows with each step down, as in $.objects[0].name, and the innermost
    // failure is handed up unchanged.
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure()
               << where << ": " << a.type_name() << " against " << b.type_name();
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure()
                   << where << ": " << a.size() << " members against " << b.size();
        }
        // One end check serves both iterators because the sizes are already equal. Walking in step
        // works because json keeps its members sorted by key, so the order in the text plays no
        // part.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) {
                return ::testing::AssertionFailure()
                       << where << ": key " << ia.key() << " against " << ib.key();
            }
            if (auto same = sameValue(ia.value(), ib.value(), where + "." + ia.key()); !same) {
                return same;
            }
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure()
                   << where << ": " << a.size() << " items against " << b.size();
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto same = sameValue(a[i], b[i], where + "[" + std::to_string(i) + "]"); !same) {
                return same;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Floats get their own branch because == takes 0.0 and -0.0 for equal; the sign bit tells them
    // apart.
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        if (x != y || std::signbit(x) != std::signbit(y)) {
            return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
        }
        return ::testing::AssertionSuccess();
    }
    // Only texts, booleans, nulls and integers get this far, and with the kinds already equal the
    // library's own comparison is exact.
    if (a != b) {
        return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
    }
    return ::testing::AssertionSuccess();
}

// Binary mode keeps line breaks and bytes as they are on disk. A file that cannot be opened gives
// an empty string, which json::parse then refuses.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The document of a text the test knows to be JSON, in its JSON form.
json parsedAsJson(const std::string& text) {
    const Result<std::shared_ptr<const SceneDocument>> parsed = SceneDocument::parse(text);
    if (!parsed) {
        // ASSERT_ macros return without a value, so they cannot be used in a function that returns
        // json. The failure is recorded here and the caller goes on with a JSON null.
        ADD_FAILURE() << parsed.error();
        return nullptr;
    }
    return parsed.value()->root().toJson();
}

TEST(SceneDocument, EveryShippedSceneTakesTheQuickPathAndReadsAsTheGeneralParserReadsIt) {
    int files = 0;
    // The walk is recursive, so files in subfolders such as templates are compared too.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(ORBIT_DATA_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const std::string text = readFile(entry.path());
        const json general = json::parse(text);
        EXPECT_TRUE(sameValue(parsedAsJson(text), general));
        // The shipped scenes are what start-up parses; one that leaves the quick path makes every start slow.
        if (entry.path().filename() == "Main.json" || entry.path().parent_path().filename() == "templates") {
            const std::shared_ptr<const SceneDocument> plain = SceneDocument::parseCommonForm(text);
            // A null here is fatal because the next line dereferences plain; it ends the whole
            // test, so the files after this one are not visited.
            ASSERT_NE(plain, nullptr) << "left the quick path";
            EXPECT_TRUE(sameValue(plain->root().toJson(), general));
        }
    }
    // Without this count, a folder holding no JSON files would let the loop pass with nothing
    // compared.
    EXPECT_GT(files, 3);
}

struct TextCase {
    const char* name;
    std::string text;
};

// The general parser is asked first, and its outcome picks the branch: a refusal must be matched
// word for word, a value must be matched in value and kind.
TEST(SceneDocument, AnyTextReadsAsTheGeneralParserReadsItOrFailsWithItsVeryError) {
    // 300 lists, each inside the one before; still shallow enough for sameValue, which recurses
    // once per level.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The repeated letters and spaces put the interesting byte at chosen distances from the start
    // of a run, for example an escape after 13 plain letters or a control character after 17. A
    // scan that takes several bytes at once must still stop at the right one. The strings with raw
    // bytes are split where a following letter or digit could be read as part of the hex escape.
    const TextCase cases[] = {
        {"numbers of each kind", R"({"u": 7, "i": -7, "z": -0, "f": 2.5, "e": 1.5e3, "E": -2E-2, "w": 3.0})"},
        {"integers at the 64-bit edges",
         R"([9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808])"},
        {"integers beyond 64 bits become doubles", R"([18446744073709551616, -9223372036854775809])"},
        {"a double too small to hold", "[1e-400]"},
        {"a double too large", "[1e400]"},
        {"a repeated key keeps the last value", R"({"a": 1, "b": 2, "a": [3]})"},
        {"escapes", R"({"tab\there": "quote \" and \u00e9 and \ud83d\ude00"})"},
        {"bytes above 127", "{\"name\": \"caf\xc3\xa9\"}"},
        {"a broken byte sequence", "{\"name\": \"caf\xc3\"}"},
        {"a control character in a text", "[\"a\x01\"]"},
        {"a byte-order mark", "\xef\xbb\xbf{\"a\": 1}"},
        {"nesting deeper than the quick path goes", deep},
        {"empty text", ""},
        {"only spaces", "  \n\t "},
        {"long runs of spaces between tabs and line breaks",
         "{\"a\":" + std::string(20, ' ') + "\t\n" + std::string(9, ' ') + "[1," + std::string(16, ' ') +
             "2]" + std::string(13, ' ') + "}" + std::string(7, ' ')},
        {"a long text", "[\"" + std::string(16, 'a') + "\", \"" + std::string(29, 'b') + "\"]"},
        {"an escape deep in a long text",
         "[\"" + std::string(13, 'a') + "\\n" + std::string(10, 'b') + "\"]"},
        {"a quote deep in a long key",
         "{\"" + std::string(9, 'k') + "\": 1, \"" + std::string(8, 'k') + "\": 2}"},
        {"a delete byte deep in a long text",
         "[\"" + std::string(9, 'a') + "\x7f" + std::string(8, 'b') + "\"]"},
        {"a control character deep in a long text",
         "[\"" + std::string(17, 'a') + "\x1f" + std::string(8, 'b') + "\"]"},
        {"a byte above 127 deep in a long text",
         "[\"" + std::string(11, 'a') + "\xc3\xa9" + std::string(9, 'b') + "\"]"},
        {"a control character after a run of spaces", "[1," + std::string(11, ' ') + "\x01" + "2]"},
        {"a trailing comma", R"({"a": [1, 2,]})"},
        {"a leading zero", "[01]"},
        {"a bare dot", "[.5]"},
        {"a missing exponent", "[1e]"},
        {"a word cut short", "[tru]"},
        {"text after the value", R"({"a": 1} x)"},
        {"an unclosed text", R"({"a": "b)"},
        {"an unclosed object", R"({"objects": [)"},
        {"a key that is no text", R"({a: 1})"},
        {"true, false and null", R"([true, false, null, {}, [], ""])"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expectedError;
        json expected;
        try {
            expected = json::parse(c.text);
        } catch (const json::exception& e) {
            expectedError = e.what();
        }
        if (!expectedError.empty()) {
            // The quick path has no error text to give; for bad text it must return null and not a
            // partly read document. The wording checked below therefore comes from parse.
            EXPECT_EQ(SceneDocument::parseCommonForm(c.text), nullptr);
            const Result<std::shared_ptr<const SceneDocument>> parsed = SceneDocument::parse(c.text);
            ASSERT_FALSE(parsed) << "parsed what the general parser refuses";
            EXPECT_EQ(parsed.error(), "not valid JSON: " + expectedError);
            continue;
        }
        EXPECT_TRUE(sameValue(parsedAsJson(c.text), expected));
        // Null is allowed here, since valid text may still be outside what the quick path handles.
        // If it does give a document, that document must be right.
        if (const std::shared_ptr<const SceneDocument> plain = SceneDocument::parseCommonForm(c.text)) {
            EXPECT_TRUE(sameValue(plain->root().toJson(), expected));
        }
    }
}

// Fields read numbers the way the JSON library converts them: a float field given 16777217 holds what
// the library's float conversion gives, whether the document came the quick way or the general way.
TEST(SceneDocument, NumbersConvertAsTheJsonLibraryConvertsThem) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it lies halfway between
    // two floats and rounds to 16777216. The two long integers are the greatest signed and
    // unsigned 64-bit values.
    const std::string text =
        "[16777217, -16777217, 0.1, 1e300, -1e-300, 9223372036854775807, 18446744073709551615, 0, -0]";
    const json general = json::parse(text);
    // The second form has an escape after the numbers, which leaves the quick path.
    for (const std::string& form : {text, text.substr(0, text.size() - 1) + ", \"\\u0041\"]"}) {
        SCOPED_TRACE(form);
        const Result<std::shared_ptr<const SceneDocument>> parsed = SceneDocument::parse(form);
        ASSERT_TRUE(parsed);
        const std::span<const SceneValue> items = parsed.value()->root().items();
        // At least, not exactly: the second form has ten items against the nine in general, and
        // the loop below covers the nine numbers.
        ASSERT_GE(items.size(), general.size());
        for (std::size_t i = 0; i < general.size(); ++i) {
            SCOPED_TRACE(general[i].dump());
            ASSERT_TRUE(items[i].isNumber());
            // The library's is_number_integer is true for signed and unsigned alike, so
            // 18446744073709551615 must count as an integer too.
            EXPECT_EQ(items[i].isInteger(), general[i].is_number_integer());
            EXPECT_EQ(items[i].numberAsFloat(), general[i].get<float>());
            EXPECT_EQ(items[i].number(), general[i].get<double>());
        }
    }
}

TEST(SceneDocument, MembersAreFoundByKeyAndOnlyInObjects) {
    const Result<std::shared_ptr<const SceneDocument>> parsed =
        SceneDocument::parse(R"({"b": 1, "a": [2], "b": "last", "": null})");
    ASSERT_TRUE(parsed);
    const SceneValue& root = parsed.value()->root();
    // Four members are written but b comes twice, so three remain and the later value, "last", is
    // the one found.
    ASSERT_EQ(root.size(), 3U);
    ASSERT_NE(root.find("b"), nullptr);
    EXPECT_EQ(root.find("b")->text(), "last");
    ASSERT_NE(root.find(""), nullptr);
    // A member whose value is null is still found: find gives a pointer to a null value, whereas a
    // missing key gives a null pointer, as for c below.
    EXPECT_TRUE(root.find("")->isNull());
    EXPECT_EQ(root.find("c"), nullptr);
    ASSERT_NE(root.find("a"), nullptr);
    // Asking the wrong kind of value is allowed and yields nothing: find on a list gives null,
    // members on a list and items on a text are empty.
    EXPECT_EQ(root.find("a")->find("a"), nullptr) << "a list has no members";
    EXPECT_TRUE(root.find("a")->members().empty());
    EXPECT_TRUE(root.find("b")->items().empty());
}

// The general path takes nesting of any depth; the document must hold it and give it back as JSON without
// a deep recursion, as a garbage field value in a scene file would reach a custom field's codec.
TEST(SceneDocument, NestingFarDeeperThanAnyStackIsHeldAndGivenBack) {
    constexpr int kLevels = 100000;
    const Result<std::shared_ptr<const SceneDocument>> parsed =
        SceneDocument::parse(std::string(kLevels, '[') + "\"x\"" + std::string(kLevels, ']'));
    ASSERT_TRUE(parsed);
    int depth = 0;
    // Stepping down in a loop keeps the test itself off the stack, which sameValue would not at
    // this depth. The size is asserted before the step reads items()[0], and the walk ends at the
    // text in the middle.
    for (const SceneValue* at = &parsed.value()->root(); at->isList(); at = &at->items()[0]) {
        ASSERT_EQ(at->size(), 1U);
        ++depth;
    }
    EXPECT_EQ(depth, kLevels);
    const json back = parsed.value()->root().toJson();
    depth = 0;
    const json* at = &back;
    // The same walk over the JSON form shows that toJson neither lost nor added a level; at then
    // rests on the innermost value, inside back.
    for (; at->is_array(); at = &(*at)[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, kLevels);
    EXPECT_EQ(*at, "x");
}

} // namespace
} // namespace orbit
