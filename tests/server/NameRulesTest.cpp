// The server's name gate as a table: names that look empty or lie, names that must pass in every script,
// one name in composed and decomposed form, and banned names in disguise.

#include "server/NameRules.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

using server::checkName;

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// One row of the table. An empty code means the name is accepted, and then an empty held means it
// comes back unchanged. A row whose name is rewritten on the way in has to spell out the held
// form.
struct NameCase {
    const char* what;
    std::string name;
    const char* code; ///< empty: held
    std::string held = {};
};

// The mark limit is tested from both sides: four marks on one letter are held, five are refused.
// The row with 23 marks is 24 code points long, one fewer than the row refused for its 25
// characters, so it exercises stacking and not length.
TEST(NameRulesTest, NamesAreHeldOrRefusedWithTheReason) {
    const std::string acute = "\xcc\x81";      // U+0301 combining acute accent
    const std::string tilde = "\xcc\x83";      // U+0303 combining tilde
    const std::string circumflex = "\xcc\x82"; // U+0302 combining circumflex
    // Some literals are split in two because a \x escape takes in every hex digit that follows it.
    // Written in one piece, the B of Bob or the A of Ann would become part of the escape before
    // it. Keep the split when editing such a row.
    const NameCase cases[] = {
        // held, in every script, in NFC
        {"latin", "Ann", ""},
        {"composed", "Zo\xc3\xab", "", "Zo\xc3\xab"},
        {"decomposed is held composed", "Zoe\xcc\x88", "", "Zo\xc3\xab"},
        {"two stacked accents compose", "Nguye" + circumflex + tilde + "n", "", "Nguy\xe1\xbb\x85n"},
        {"devanagari vowel signs and virama",
         "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87", ""},
        {"thai vowel and tone marks",
         "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5", ""},
        {"arabic, right to left without controls", "\xd9\x85\xd8\xad\xd9\x85\xd8\xaf", ""},
        {"japanese", "\xe3\x81\x9f\xe3\x82\x8d\xe3\x81\x86", ""},
        {"emoji joined by a zero-width joiner", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x9a\x80", ""},
        {"four marks on one letter", "x" + acute + tilde + circumflex + "\xcc\x84", ""},
        {"spaces inside", "Ann Lee", ""},
        {"an innocent word", "Scunthorpe", ""},
        // look empty
        {"empty", "", "name_invalid"},
        {"only spaces", "   ", "name_invalid"},
        {"only an ideographic space", "\xe3\x80\x80", "name_invalid"},
        {"only a zero-width space", "\xe2\x80\x8b", "name_invalid"},
        {"only a word joiner", "\xe2\x81\xa0", "name_invalid"},
        {"only a byte-order mark", "\xef\xbb\xbf", "name_invalid"},
        {"only hangul fillers", "\xe3\x85\xa4\xe3\x85\xa4", "name_invalid"},
        {"only combining marks", acute + tilde, "name_invalid"},
        {"zero-width spaces and marks", "\xe2\x80\x8b" + acute + "\xe2\x80\x8b", "name_invalid"},
        // lie about the lines or the direction around them
        {"line separator",
         "Ann\xe2\x80\xa8"
         "Bob",
         "name_invalid"},
        {"paragraph separator", "Ann\xe2\x80\xa9", "name_invalid"},
        {"line break", "Bo\nb", "name_invalid"},
        {"right-to-left override",
         "\xe2\x80\xae"
         "nnA",
         "name_invalid"},
        {"right-to-left mark", "Ann\xe2\x80\x8f", "name_invalid"},
        {"direction isolate",
         "\xe2\x81\xa6"
         "Ann\xe2\x81\xa9",
         "name_invalid"},
        {"five marks on one letter", "x" + acute + tilde + circumflex + "\xcc\x84\xcc\x86", "name_invalid"},
        {"23 marks on one letter", "x" + repeated(acute, 23), "name_invalid"},
        {"25 characters", std::string(25, 'x'), "name_invalid"},
        {"not UTF-8", "Ann\xff", "name_invalid"},
        // banned, as written and in disguise
        {"exact written form", "HiTlEr", "name_banned"},
        {"another case", "hitleR", "name_banned"},
        {"a space inside", "hit ler", "name_banned"},
        {"a trailing space", "hitler ", "name_banned"},
        {"punctuation inside", "h.i-t_l'e*r", "name_banned"},
        {"full-width letters", "\xef\xbd\x88\xef\xbd\x89\xef\xbd\x94\xef\xbd\x8c\xef\xbd\x85\xef\xbd\x92",
         "name_banned"},
        {"cyrillic look-alike", "h\xd1\x96tler", "name_banned"},
        {"cyrillic es in a swear word", "fu\xd1\x81k", "name_banned"},
        {"digit for a letter", "h1tler", "name_banned"},
        {"digit zero for o", "C0Ck", "name_banned"},
        {"zero-width space inside", "coc\xe2\x80\x8bk", "name_banned"},
        {"accents on a banned word",
         "c\xc3\xb6"
         "c\xcc\xa7k",
         "name_banned"},
    };
    for (const NameCase& row : cases) {
        // Adds the row's label to each failure below, since the line number is the same for the
        // whole table.
        SCOPED_TRACE(row.what);
        const server::CheckedName checked = checkName(row.name);
        if (*row.code == '\0') {
            // An ASSERT leaves the test at once, so the first row with the wrong verdict hides the
            // rows after it.
            ASSERT_FALSE(checked.refusal) << checked.refusal->message;
            // "Ann" has no held form and must come back byte for byte, while the decomposed row
            // must come back as its composed spelling.
            EXPECT_EQ(checked.held, row.held.empty() ? row.name : row.held);
        } else {
            // The refusal is dereferenced next, so its presence has to be asserted and not just
            // expected.
            ASSERT_TRUE(checked.refusal);
            EXPECT_EQ(checked.refusal->code, row.code);
            EXPECT_FALSE(checked.refusal->message.empty());
        }
    }
}

// Several rules share one code: name_invalid covers empty-looking names, separators, direction
// controls and stacked marks. Only the message tells them apart, so this test looks at the text. A
// banned name with a space inside is told that it reads as a listed name; the plain spelling need
// only mention the list.
TEST(NameRulesTest, TheMessageSaysWhichRuleRefusedTheName) {
    const struct {
        std::string name;
        const char* said;
    } rows[] = {
        {"\xe2\x80\x8b", "at least one letter"},
        {"Ann\xe2\x80\xa8", "separators"},
        {"\xe2\x80\xae"
         "Ann",
         "writing direction"},
        {"x" + repeated("\xcc\x81", 9), "combining marks"},
        {"hit ler", "reads as a name on the banned-name list"},
        {"hitler", "on the banned-name list"},
    };
    for (const auto& row : rows) {
        const auto checked = checkName(row.name);
        ASSERT_TRUE(checked.refusal) << row.name;
        // Looks for a fragment, so the wording around it may change without breaking the test.
        EXPECT_NE(checked.refusal->message.find(row.said), std::string::npos) << checked.refusal->message;
    }
}

} // namespace
} // namespace orbit::test
