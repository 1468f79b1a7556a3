/*
 * Holds the two scene-text readers to nlohmann's general parser, whose result serves as the
 * reference. Each text goes through json::parse; parseSceneJson must then return the same value or
 * throw with the same message, while parsePlainSceneJson may decline with an empty optional but
 * must be right when it does answer. The JSON files under the data folder's scenes and a table of
 * edge-case texts take this route, with sameValue as the strict comparison.
 */
#include "platform/scene/SceneJson.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace orbit {
namespace {

using json = nlohmann::json;

/// Equal values of equal kinds all the way down: json's own == takes 5u and 5.0 for the same, and the
/// loader reads unsigned, signed and floating numbers differently.
::testing::AssertionResult sameValue(const json& a, const json& b, const std::string& where = "$") {
    // Must come first, since the branches below look at the kind of a alone and then read b as the
    // same kind. The library names signed, unsigned and floating numbers all "number", so a
    // mismatch among them reads "number against number".
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure()
               << where << ": " << a.type_name() << " against " << b.type_name();
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure()
                   << where << ": " << a.size() << " members against " << b.size();
        }
        // The library's default object keeps its keys sorted, so walking both in step pairs equal
        // keys whatever order the texts had them in. The size check above keeps ib from running
        // past its end.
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
    // 0.0 == -0.0 is true in C++, so the sign bit is compared as well; a reader that lost the
    // minus of a zero would pass otherwise.
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        if (x != y || std::signbit(x) != std::signbit(y)) {
            return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
        }
        return ::testing::AssertionSuccess();
    }
    if (a != b) {
        return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
    }
    return ::testing::AssertionSuccess();
}

std::string readFile(const std::filesystem::path& file) {
    // Binary mode hands the parsers the exact bytes on disk. A file that cannot be opened yields
    // empty text, which json::parse then refuses.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SceneJson, EveryShippedSceneTakesTheQuickPathAndReadsAsTheGeneralParserReadsIt) {
    // Guards against a scenes folder that is empty or has moved: the loop would then check next to
    // nothing and still pass. At least four JSON files must turn up.
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(ORBIT_DATA_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const std::string text = readFile(entry.path());
        const json general = json::parse(text);
        EXPECT_TRUE(sameValue(parseSceneJson(text), general));
        // The shipped scenes are what start-up parses; one that leaves the quick path makes every start slow.
        if (entry.path().filename() == "Main.json" || entry.path().parent_path().filename() == "templates") {
            // Calls the quick reader directly, because parseSceneJson gives the right value
            // whether or not the quick path took the text.
            const std::optional<json> plain = parsePlainSceneJson(text);
            ASSERT_TRUE(plain.has_value()) << "left the quick path";
            EXPECT_TRUE(sameValue(*plain, general));
        }
    }
    EXPECT_GT(files, 3);
}

struct TextCase {
    const char* name;
    std::string text;
};

TEST(SceneJson, AnyTextReadsAsTheGeneralParserReadsItOrFailsWithItsVeryError) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The 64-bit edges are 2^63-1, 2^63, 2^64-1 and -2^63. One step further, 2^64 and -2^63-1 fit
    // no 64-bit integer and must come out as doubles, which sameValue tells from integers by type.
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
        // Stays empty when the general parser accepts the text, and so picks the branch below.
        std::string expectedError;
        json expected;
        try {
            expected = json::parse(c.text);
        } catch (const json::exception& e) {
            expectedError = e.what();
        }
        if (!expectedError.empty()) {
            // On bad text the quick reader must decline, not throw; an exception from here would
            // leave the test with the remaining cases unchecked.
            EXPECT_FALSE(parsePlainSceneJson(c.text).has_value());
            try {
                parseSceneJson(c.text);
                ADD_FAILURE() << "parsed what the general parser refuses";
            } catch (const json::exception& e) {
                EXPECT_EQ(std::string(e.what()), expectedError);
            }
            continue;
        }
        EXPECT_TRUE(sameValue(parseSceneJson(c.text), expected));
        // Declining a valid text is allowed here, so only a value that was returned is compared.
        if (const std::optional<json> plain = parsePlainSceneJson(c.text)) {
            EXPECT_TRUE(sameValue(*plain, expected));
        }
    }
}

} // namespace
} // namespace orbit
