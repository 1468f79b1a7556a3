// The display-name filter: exact matches of the listed written forms only.

#include "online/BannedNames.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace orbit {
namespace {

// Pins the size of the banned-name list and how a name is compared with it. The set compares
// characters, not addresses, so 64 entries against 59 distinct forms means five entries are
// repeats; editing the list means updating both numbers.
TEST(BannedNames, ListHas64EntriesOf59DistinctForms) {
    const std::set<std::string_view> distinct(kBannedNames.begin(), kBannedNames.end());
    EXPECT_EQ(kBannedNames.size(), 64u);
    EXPECT_EQ(distinct.size(), 59u);
}

// There is no case folding, trimming or substring search: a spelling is refused only if that very
// spelling is listed. "Hitler" and "HiTlEr" are both refused, yet "hiTLER" passes. The replacement
// name "Unable" must itself pass.
TEST(BannedNames, OnlyExactWrittenFormsAreRefused) {
    struct Case {
        std::string name;
        bool banned;
    };
    const Case cases[] = {
        {"fuck", true},   {"Fuck", true},    {"FUCK", true},    {"fUcK", true},  {"FuCk", false},
        {" fuck", false}, {"fuck ", false},  {"fucker", false}, {"c0ck", true},  {"C0CK", true},
        {"cOCK", false},  {"f@g", true},     {"F@G", true},     {"f@G", false},  {"Hitler", true},
        {"HiTlEr", true}, {"hiTLER", false}, {"n|gga", true},   {"N|GG@", true}, {"aggin", true},
        {"AggiN", true},  {"AGGIN", false},  {"Ann", false},    {"", false},     {"Unable", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBannedName(c.name), c.banned) << "'" << c.name << "'";
    }
}

} // namespace
} // namespace orbit
