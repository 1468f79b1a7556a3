/*
 * Exercises a store of typed float, int and text preferences backed by one JSON file: kinds and
 * defaults, exact values across a restart, damaged or unreadable files, several processes on one
 * save, and when a save takes place. The usual path is open, set, then save, flush or a timed
 * tick, after which a second store opens the same file, so a check sees what reached the disk and
 * not the first store's memory. Each test works in its own folder and reads the shared log to
 * learn what the store reported. The tests with several processes fork and report through exit
 * codes.
 */
#include "platform/PreferenceStore.h"

#include "support/OtherUser.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orbit {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as it is on disk. A file that cannot be opened reads as an empty
// string, so tests that care whether it exists check that separately.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the bytes are in the file before a store opens
// it. Truncating drops what an earlier round wrote.
void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fragment has to lie within one line of level Error; warnings do not count. Tests match
// fragments so that the rest of the wording may change.
bool hasError(const Log& log, std::string_view fragment) {
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t errorCount(const Log& log) {
    std::size_t count = 0;
    for (const LogLine& line : log.lines()) {
        count += line.level == LogLevel::Error ? 1 : 0;
    }
    return count;
}

/// A fresh folder per test, removed afterwards; `file` is where the store keeps its preferences.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The folder's name holds the process id and the full test name, so tests running side by side
    // in several processes do not share files. The file itself is not created: a test starts with
    // no save unless it writes one.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would turn one folder name into
        // nested folders.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dir = fs::temp_directory_path() / ("orbit-prefs-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are used again, so an earlier run that was killed may have left a folder of
        // this very name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override {
        // Taking the error code keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One log serves the stores a test makes, so its errors add up across them. A test that wants
    // the errors of one store alone clears the log first or gives that store its own.
    Log log;
    fs::path dir;
    fs::path file;
};

TEST_F(PreferenceStoreTest, MissingKeysReadAsTheDefaultOfEachKind) {
    PreferenceStore store(log);
    EXPECT_EQ(store.getFloat("Crystal"), 0.0f);
    EXPECT_EQ(store.getInt("_date"), 0);
    EXPECT_EQ(store.getString("PlayerID"), "");
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.changed());
}

TEST_F(PreferenceStoreTest, ReadingWithAnotherKindGivesThatKindsDefaultAndKeepsTheValue) {
    PreferenceStore store(log);
    store.setFloat("Crystal", 12.0f);
    store.setInt("_date", 20261222);
    store.setString("PlayerID", "42");

    // A stored number is not converted for another getter: the float 12 does not read as the int
    // 12, nor the text 42 as a number. The last three checks show that asking for the wrong kind
    // left the entries alone.
    EXPECT_EQ(store.getInt("Crystal"), 0);
    EXPECT_EQ(store.getString("Crystal"), "");
    EXPECT_EQ(store.getFloat("_date"), 0.0f);
    EXPECT_EQ(store.getString("_date"), "");
    EXPECT_EQ(store.getFloat("PlayerID"), 0.0f);
    EXPECT_EQ(store.getInt("PlayerID"), 0);

    EXPECT_EQ(store.getFloat("Crystal"), 12.0f);
    EXPECT_EQ(store.getInt("_date"), 20261222);
    EXPECT_EQ(store.getString("PlayerID"), "42");

    // A write of another kind replaces the kind as well as the value.
    store.setInt("Crystal", 7);
    EXPECT_EQ(store.getFloat("Crystal"), 0.0f);
    EXPECT_EQ(store.getInt("Crystal"), 7);
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByKeyWithTheirKinds) {
    PreferenceStore store(log);
    store.setString("PlayerID", "42");
    store.setInt("_date", 3);
    store.setFloat("Crystal", 1.5f);
    store.setFloat("25GemsReward", 8.0f);

    const auto entries = store.entries();
    ASSERT_EQ(entries.size(), 4u);
    // The order is by byte value: the digit 2 comes before C, C before P, and the underscore after
    // all capital letters, so _date is last.
    EXPECT_EQ(entries[0].key, "25GemsReward");
    EXPECT_EQ(entries[1].key, "Crystal");
    EXPECT_EQ(entries[1].kind, PreferenceStore::Kind::Float);
    EXPECT_EQ(std::get<float>(entries[1].value), 1.5f);
    EXPECT_EQ(entries[2].key, "PlayerID");
    EXPECT_EQ(entries[2].kind, PreferenceStore::Kind::String);
    EXPECT_EQ(std::get<std::string>(entries[2].value), "42");
    EXPECT_EQ(entries[3].key, "_date");
    EXPECT_EQ(entries[3].kind, PreferenceStore::Kind::Int);
    EXPECT_EQ(std::get<std::int32_t>(entries[3].value), 3);
}

TEST_F(PreferenceStoreTest, OnlyARealChangeMarksTheStoreChanged) {
    // Plain function pointers are enough here because the lambdas capture nothing. The first sets
    // the saved state, the second makes the write under test.
    struct Case {
        const char* what;
        void (*first)(PreferenceStore&);
        void (*second)(PreferenceStore&);
        bool changes;
    };
    // The zero and NaN rows show that == will not do as the test for a change: 0 and -0 are equal
    // yet count as a change, and a NaN differs from itself yet does not. The kind counts too, so
    // 12 as an int replaces 12 as a float.
    const Case cases[] = {
        {"same float", [](PreferenceStore& s) { s.setFloat("k", 2.0f); },
         [](PreferenceStore& s) { s.setFloat("k", 2.0f); }, false},
        {"other float", [](PreferenceStore& s) { s.setFloat("k", 2.0f); },
         [](PreferenceStore& s) { s.setFloat("k", 1.0f); }, true},
        {"zero to negative zero", [](PreferenceStore& s) { s.setFloat("k", 0.0f); },
         [](PreferenceStore& s) { s.setFloat("k", -0.0f); }, true},
        {"same NaN", [](PreferenceStore& s) { s.setFloat("k", std::numeric_limits<float>::quiet_NaN()); },
         [](PreferenceStore& s) { s.setFloat("k", std::numeric_limits<float>::quiet_NaN()); }, false},
        {"same number, other kind", [](PreferenceStore& s) { s.setFloat("k", 12.0f); },
         [](PreferenceStore& s) { s.setInt("k", 12); }, true},
        {"same int", [](PreferenceStore& s) { s.setInt("k", 5); },
         [](PreferenceStore& s) { s.setInt("k", 5); }, false},
        {"same text", [](PreferenceStore& s) { s.setString("k", "a"); },
         [](PreferenceStore& s) { s.setString("k", "a"); }, false},
        {"empty text to empty float", [](PreferenceStore& s) { s.setString("k", ""); },
         [](PreferenceStore& s) { s.setFloat("k", 0.0f); }, true},
        {"default value to a new key", [](PreferenceStore&) {},
         [](PreferenceStore& s) { s.setFloat("k", 0.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore store(log);
        // A file is needed even though only the flag is checked: flush clears the flag by saving,
        // and a store without a file stays changed.
        ASSERT_TRUE(store.open(file));
        c.first(store);
        store.flush();
        ASSERT_FALSE(store.changed());
        c.second(store);
        EXPECT_EQ(store.changed(), c.changes);
        // The next case must not load this one's key. The last row depends on it, since it expects
        // k to be new.
        fs::remove(file);
    }
}

TEST_F(PreferenceStoreTest, ValuesSurviveARestartExactly) {
    // Besides common values these are the edges where text loses floats: the sign of zero, both
    // ends of the range, the smallest normal and subnormal values, and the infinities, for which
    // JSON has no number.
    const float floats[] = {0.1f,
                            -0.0f,
                            12.0f,
                            3.14159274f,
                            1.0f / 3.0f,
                            16777216.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const std::int32_t ints[] = {0, -1, 20261222, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    // Text may hold anything: quotes, control characters, an embedded nul and bytes that are not
    // UTF-8. The string with the nul is given its length, 10, because a plain literal would stop
    // after the first three characters.
    const std::string texts[] = {"",
                                 "42",
                                 "She said \"hi\" \\ back/slash",
                                 "ünïcødé 🚀 名前 Ω",
                                 "line\nbreak\ttab\x01",
                                 std::string("nul\0inside", 10),
                                 "\xff\xfe not UTF-8 \xc0\x80"};

    {
        PreferenceStore first(log);
        ASSERT_TRUE(first.open(file));
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            first.setFloat("f" + std::to_string(i), floats[i]);
        }
        // NaN is kept out of the array because it is checked with isnan alone; which NaN comes
        // back is not part of the promise.
        first.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            first.setInt("i" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            first.setString("s" + std::to_string(i), texts[i]);
        }
        first.setFloat("Schlüssel \"quoted\"", 5.0f);
        // The inner block ends here, so the second store opens a file with no other store of this
        // test still using it.
        first.flush();
        EXPECT_FALSE(first.changed());
    }

    PreferenceStore second(log);
    ASSERT_TRUE(second.open(file));
    EXPECT_FALSE(second.changed());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE("float " + std::to_string(i));
        // Comparing bits tells -0 from 0, which EXPECT_EQ on the floats would not.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(second.getFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    EXPECT_TRUE(std::isnan(second.getFloat("nan")));
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(second.getInt("i" + std::to_string(i)), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(second.getString("s" + std::to_string(i)), texts[i]);
    }
    EXPECT_EQ(second.getFloat("Schlüssel \"quoted\""), 5.0f);
    // 12 floats, the NaN, 5 ints, 7 texts and the quoted key make 26 entries. A wrong total would
    // mean that two keys ran together or one was dropped.
    EXPECT_EQ(second.entries().size(), std::size(floats) + 1 + std::size(ints) + std::size(texts) + 1);
    EXPECT_EQ(errorCount(log), 0u);
}

TEST_F(PreferenceStoreTest, EveryBitPatternOfAFloatRangeSurvivesARestart) {
    // A stride through all finite float bit patterns, positive and negative, catches a writer that prints
    // too few digits for some exponents.
    std::vector<float> values;
    // 0x7F800000 is the bit pattern of infinity, so the loop stays below it. The step is smaller
    // than the 2^23 patterns that share an exponent, so each exponent is met eight or nine times;
    // setting the top bit adds the negative twin. That makes 4336 values.
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 0x000F0F0Fu) {
        values.push_back(std::bit_cast<float>(bits));
        values.push_back(std::bit_cast<float>(bits | 0x80000000u));
    }
    {
        PreferenceStore first(log);
        ASSERT_TRUE(first.open(file));
        for (std::size_t i = 0; i < values.size(); ++i) {
            first.setFloat(std::to_string(i), values[i]);
        }
        ASSERT_TRUE(first.save());
    }
    PreferenceStore second(log);
    ASSERT_TRUE(second.open(file));
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(second.getFloat(std::to_string(i))),
                  std::bit_cast<std::uint32_t>(values[i]))
            << "value " << values[i];
    }
}

// A first start is no fault: open returns true and logs nothing. An existing but empty file is a
// different matter and counts as damage.
TEST_F(PreferenceStoreTest, MissingFileGivesAnEmptyStoreAndNoError) {
    PreferenceStore store(log);
    EXPECT_TRUE(store.open(file));
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.changed());
    EXPECT_TRUE(log.lines().empty());
    store.flush();
    EXPECT_FALSE(fs::exists(file)) << "nothing changed, so nothing is written";
}

TEST_F(PreferenceStoreTest, OpenLoadsTheFileInTheDocumentedFormat) {
    // Each value is an object whose single key names its kind. Infinity is written as text and raw
    // bytes as hex pairs, so ff00 stands for two bytes, the second of them a nul.
    writeBytes(file, R"({"format":"orbitsling-prefs","version":1,"values":{)"
                     R"("Crystal":{"float":12},"Speed":{"float":0.5},"_date":{"int":20261222},)"
                     R"("PlayerID":{"string":"42"},"Far":{"float":"-inf"},"Raw":{"bytes":"ff00"},)"
                     R"("Largest":{"float":-3.4028235e38}}})");
    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getFloat("Crystal"), 12.0f);
    EXPECT_EQ(store.getFloat("Speed"), 0.5f);
    EXPECT_EQ(store.getInt("_date"), 20261222);
    EXPECT_EQ(store.getString("PlayerID"), "42");
    EXPECT_EQ(store.getFloat("Far"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getString("Raw"), std::string("\xff\0", 2));
    // The text 3.4028235e38 is a little above the largest float once it is read as a double, so
    // comparing it strictly with the float limit would refuse a value the store writes itself. It
    // has to be rounded to float first.
    EXPECT_EQ(store.getFloat("Largest"), std::numeric_limits<float>::lowest())
        << "the largest float's shortest text reads as a double just beyond it";
}

TEST_F(PreferenceStoreTest, OpeningAnotherFileSavesPendingChangesFirst) {
    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    store.setFloat("Crystal", 3.0f);
    // other.json does not exist, so the store is empty afterwards. Without the save inside open
    // the 3 would be lost, as the test never calls save.
    ASSERT_TRUE(store.open(dir / "other.json"));
    EXPECT_EQ(store.getFloat("Crystal"), 0.0f);

    PreferenceStore reader(log);
    ASSERT_TRUE(reader.open(file));
    EXPECT_EQ(reader.getFloat("Crystal"), 3.0f);
}

// Serves two suites: in one the bytes are the whole file, in the other a single key with its value
// that goes between good ones.
struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* problem; ///< fragment the log line must contain
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

const std::string kGood = R"({"format":"orbitsling-prefs","version":1,"values":{"Crystal":{"float":12}}})";

// The cases go from the outside in: bytes that are not JSON, then a wrong top level, format,
// version and values. A newer version is set aside too, since this store cannot know what it
// holds. The first case gives its length, 11, because its leading nul would otherwise make it an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"GarbageBytes", std::string("\x00\xff\x13garbage\x80", 11), "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"Truncated", kGood.substr(0, kGood.size() / 2), "not valid JSON"},
        DamagedCase{"TopLevelArray", "[1,2,3]", "top level"},
        DamagedCase{"OtherFormat", R"({"format":"other","version":1,"values":{}})", "format"},
        DamagedCase{"NoFormat", R"({"version":1,"values":{}})", "format"},
        DamagedCase{"NewerVersion", R"({"format":"orbitsling-prefs","version":2,"values":{}})", "version"},
        DamagedCase{"ValuesNotObject", R"({"format":"orbitsling-prefs","version":1,"values":[]})", "values"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST_P(DamagedFileTest, IsMovedAsideLoggedAndTheStoreStartsEmpty) {
    writeBytes(file, GetParam().bytes);
    PreferenceStore store(log);

    EXPECT_FALSE(store.open(file));

    const fs::path aside = fs::path(file.string() + ".damaged");
    // The file is moved, not copied: the old name is free again, so the save further down starts a
    // new file.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readBytes(aside), GetParam().bytes) << "the damaged file is kept byte for byte";
    // The player has to be able to find both files, so the log must name the original and where it
    // went, along with the reason.
    EXPECT_TRUE(hasError(log, file.string()));
    EXPECT_TRUE(hasError(log, aside.string()));
    EXPECT_TRUE(hasError(log, GetParam().problem));
    EXPECT_TRUE(store.entries().empty()) << "nothing from a damaged file is half-loaded";
    EXPECT_FALSE(store.changed());

    // Damage does not cut the store off from its path: it keeps saving there, and the next start
    // opens that file without complaint.
    store.setFloat("Crystal", 4.0f);
    ASSERT_TRUE(store.save());
    PreferenceStore next(log);
    EXPECT_TRUE(next.open(file));
    EXPECT_EQ(next.getFloat("Crystal"), 4.0f);
}

/// A value that does not read, beside crystals and a purchase that do.
class DamagedValueTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// The bad entry goes between good ones, so a loader that stops at the first fault would lose
// StingerBuy and _date. The argument is one complete key and value with no comma at either end.
std::string withGoodKeysAnd(std::string_view bad) {
    return R"({"format":"orbitsling-prefs","version":1,"values":{"Crystal":{"float":120},)" +
           std::string(bad) + R"(,"StingerBuy":{"float":2},"_date":{"int":20270103}}})";
}

// The numbers lie just past the limits: 4294967296 is 2^32, and -2147483649 is one below the
// smallest 32-bit int. 1e39 is an ordinary double but above the float maximum of about 3.4e38, so
// it must be reported and not become infinity.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedValueTest,
    ::testing::Values(DamagedCase{"BareNumber", R"("Highscore":12)", "Highscore"},
                      DamagedCase{"FloatIsText", R"("Highscore":{"float":"twelve"})", "Highscore"},
                      DamagedCase{"FloatIsNull", R"("Highscore":{"float":null})", "Highscore"},
                      DamagedCase{"FloatPastFloatRange", R"("Highscore":{"float":1e39})", "out of range"},
                      DamagedCase{"FloatFarOutOfRange", R"("Highscore":{"float":-1e300})", "out of range"},
                      DamagedCase{"IntIsFraction", R"("Counter":{"int":1.5})", "Counter"},
                      DamagedCase{"IntOf2To32", R"("Counter":{"int":4294967296})", "32-bit"},
                      DamagedCase{"IntBelow32Bits", R"("Counter":{"int":-2147483649})", "32-bit"},
                      DamagedCase{"StringIsNumber", R"("PlayerID":{"string":42})", "PlayerID"},
                      DamagedCase{"BytesNotHex", R"("PlayerID":{"bytes":"zz"})", "PlayerID"},
                      DamagedCase{"UnknownKind", R"("Highscore":{"double":1})", "unknown kind"},
                      DamagedCase{"TwoKinds", R"("Highscore":{"float":1,"int":1})", "Highscore"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST_P(DamagedValueTest, CostsThatKeyAloneIsLoggedByNameAndTheFileIsKeptAside) {
    const std::string bytes = withGoodKeysAnd(GetParam().bytes);
    writeBytes(file, bytes);
    PreferenceStore store(log);

    // False here means that something was wrong, not that nothing was loaded: the three good keys
    // are there all the same.
    EXPECT_FALSE(store.open(file));

    EXPECT_EQ(store.getFloat("Crystal"), 120.0f) << "crystals survive one bad key";
    EXPECT_EQ(store.getFloat("StingerBuy"), 2.0f);
    EXPECT_EQ(store.getInt("_date"), 20270103);
    EXPECT_EQ(store.entries().size(), 3u) << "the bad key starts empty";
    EXPECT_TRUE(hasError(log, GetParam().problem));
    const fs::path aside = fs::path(file.string() + ".damaged");
    EXPECT_EQ(readBytes(aside), bytes) << "the file as it was is kept byte for byte";
    EXPECT_TRUE(hasError(log, aside.string()));
    EXPECT_EQ(store.file(), file) << "the store goes on saving";

    // Clearing the log leaves only what the second open reports, so the error count below is its
    // own.
    log.clear();
    PreferenceStore next(log);
    // No save is called in between, so the first open must itself have left a readable file
    // holding the good values. Otherwise the same fault would turn up at each start and fill the
    // folder with copies.
    EXPECT_TRUE(next.open(file)) << "the bad value is not met again";
    EXPECT_EQ(next.getFloat("Crystal"), 120.0f);
    EXPECT_FALSE(fs::exists(file.string() + ".damaged.1"));
    EXPECT_EQ(errorCount(log), 0u);
}

TEST_F(PreferenceStoreTest, EveryBadValueOfAFileIsNamedAndTheFileKeptAsideOnce) {
    // Two faults in one file: reading goes on after the first so that both keys are named, but the
    // file is kept only once.
    writeBytes(file, withGoodKeysAnd(R"("Highscore":{"float":1e39},"Counter":{"int":4294967296})"));
    PreferenceStore store(log);
    EXPECT_FALSE(store.open(file));
    EXPECT_TRUE(hasError(log, "\"Highscore\""));
    EXPECT_TRUE(hasError(log, "\"Counter\""));
    EXPECT_EQ(store.getFloat("Crystal"), 120.0f);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
    EXPECT_FALSE(fs::exists(file.string() + ".damaged.1"));
}

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
    const std::string versions[] = {"first damage", "second damage", "third damage"};
    // Each round puts a new damaged file at the same path and opens it with a new store. The first
    // goes to .damaged, later ones to .damaged.1 and .damaged.2, so the number grows until a name
    // is free.
    for (const std::string& bytes : versions) {
        writeBytes(file, bytes);
        PreferenceStore store(log);
        EXPECT_FALSE(store.open(file));
    }
    EXPECT_EQ(readBytes(file.string() + ".damaged"), versions[0]);
    EXPECT_EQ(readBytes(file.string() + ".damaged.1"), versions[1]);
    EXPECT_EQ(readBytes(file.string() + ".damaged.2"), versions[2]);
}

// The store must look at what kind of file the path is before reading it: opening a pipe to read
// waits for a writer, and none ever comes, so the test would hang.
TEST_F(PreferenceStoreTest, AFolderOrPipeInPlaceOfTheFileIsRefusedAndLeftAlone) {
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    writeBytes(folder / "keep.txt", "mine");
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const fs::path& path : {folder, pipe}) {
        SCOPED_TRACE(path.filename().string());
        log.clear();
        PreferenceStore store(log);
        EXPECT_FALSE(store.open(path));
        EXPECT_TRUE(hasError(log, "is not a regular file; preferences are not saved in this run"));
        // An empty path means that the store has no file, so the save below fails and cannot
        // replace the folder or the pipe.
        EXPECT_TRUE(store.file().empty());
        store.setFloat("Crystal", 1.0f);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(fs::exists(path.string() + ".damaged")) << "nothing is moved aside";
    }
    EXPECT_EQ(readBytes(folder / "keep.txt"), "mine");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(PreferenceStoreTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    const fs::path real = dir / "elsewhere" / "real.json";
    fs::create_directories(real.parent_path());
    {
        PreferenceStore first(log);
        ASSERT_TRUE(first.open(real));
        first.setInt("Coins", 3);
        ASSERT_TRUE(first.save());
    }
    // The link's target is relative, elsewhere/real.json, and is resolved from the folder the link
    // is in, not from the working directory.
    fs::create_symlink(fs::relative(real, dir), file);
    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("Coins"), 3);
    store.setInt("Coins", 4);
    // A save ends by renaming a temporary file into place. Renaming onto the link's own name would
    // replace the link with a plain file and leave the target at 3, so the store has to follow the
    // link first.
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(fs::is_symlink(file)) << "the link stays a link";
    PreferenceStore reader(log);
    ASSERT_TRUE(reader.open(real));
    EXPECT_EQ(reader.getInt("Coins"), 4);
}

// Looks for a warning, not an error: sharing a save is allowed, and errorCount does not count it.
bool toldOfAnotherCopy(const Log& log) {
    for (const LogLine& line : log.lines()) {
        if (line.level == LogLevel::Warning &&
            line.text.find("is in use by another copy of the game") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Two stores in one process stand for two copies of the game. Each has its own log, so it is clear
// which of them was told.
TEST_F(PreferenceStoreTest, BothCopiesOnOneSaveAreToldAndKeepEachOthersKeys) {
    PreferenceStore first(log);
    ASSERT_TRUE(first.open(file));
    EXPECT_FALSE(toldOfAnotherCopy(log)) << "alone on the save, nothing to tell";
    Log secondLog;
    PreferenceStore second(secondLog);
    ASSERT_TRUE(second.open(file));
    EXPECT_TRUE(toldOfAnotherCopy(secondLog)) << "the copy that starts second is told at once";
    first.tick(10.0);
    EXPECT_TRUE(toldOfAnotherCopy(log)) << "the copy already running is told within a tick";

    // Both stores opened the file while it was missing, so neither knows the other's keys. If a
    // save wrote only what its store holds in memory, the second save would erase Crystal and the
    // third would erase StingerBuy; each must merge with the file first.
    first.setFloat("Crystal", 50.0f);
    ASSERT_TRUE(first.save());
    second.setFloat("StingerBuy", 2.0f);
    ASSERT_TRUE(second.save());
    first.setInt("Coins", 1);
    ASSERT_TRUE(first.save());
    EXPECT_EQ(first.getFloat("StingerBuy"), 2.0f) << "a save brings in the other copy's keys";

    PreferenceStore reader(log);
    ASSERT_TRUE(reader.open(file));
    EXPECT_EQ(reader.getFloat("Crystal"), 50.0f);
    EXPECT_EQ(reader.getFloat("StingerBuy"), 2.0f);
    EXPECT_EQ(reader.getInt("Coins"), 1);
}

/// Several processes of their own on one save, each changing keys of its own between saves; each copy
/// waits for the others to be running before it starts.
void runCopies(const fs::path& file, int copies, const std::function<void(PreferenceStore&, int)>& play) {
    // The pipe is a starting gate through which no byte is sent. A read returns 0 once the write
    // end is closed in every process, which takes each child closing its inherited one and the
    // parent closing its own after the last fork.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[1]);
            char go = 0;
            // Anything but end of file means that the gate failed, so the child leaves with a code
            // that tells this apart from a failed save.
            if (::read(ready[0], &go, 1) != 0) {
                ::_exit(5);
            }
            Log childLog;
            PreferenceStore store(childLog);
            // The result is not used, because open may rightly return false here: one of the tests
            // starts the copies on a damaged file.
            store.open(file);
            // The child then leaves through _exit, which runs no destructors and none of the test
            // framework's own ending. What play did not save is therefore not written.
            play(store, copy);
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(ready[0]);
    ::close(ready[1]); // every copy starts at once
    for (const pid_t child : children) {
        int status = 0;
        // Each child is waited for by its id, so none is left running when the caller reads the
        // file. A child ended by a signal fails the next check just as a nonzero exit code does.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
}

class CopiesTest : public PreferenceStoreTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Copies, CopiesTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Copies";
                         });

TEST_P(CopiesTest, EveryCopysKeysSurviveInterleavedSaves) {
    constexpr int kKeys = 60;
    runCopies(file, GetParam(), [](PreferenceStore& store, int copy) {
        for (int n = 0; n < kKeys; ++n) {
            // The value is n + 1 so that it is never 0, which is what a missing key reads as; with
            // plain n, a lost key 0 would count as kept.
            store.setInt("copy" + std::to_string(copy) + ".key" + std::to_string(n), n + 1);
            if (!store.save()) {
                ::_exit(3);
            }
        }
    });
    PreferenceStore result(log);
    ASSERT_TRUE(result.open(file));
    for (int copy = 0; copy < GetParam(); ++copy) {
        int kept = 0;
        for (int n = 0; n < kKeys; ++n) {
            // The comparison adds 1 for each key that came through, so a failure tells how many
            // were lost and not just that one was.
            kept += result.getInt("copy" + std::to_string(copy) + ".key" + std::to_string(n)) == n + 1;
        }
        EXPECT_EQ(kept, kKeys) << "keys of copy " << copy;
    }
}

// The race is between reading and moving. One copy reads the damage, another sets the file aside
// and saves a good one, and the first then moves that good file away. Looking at the file and
// moving it must therefore be one step as far as other copies can see.
TEST_P(CopiesTest, StartingTogetherOnADamagedFileSetsOnlyTheDamagedOneAside) {
    constexpr int kRounds = 40;
    const std::string damage = "{\"format\":\"orbitsling-prefs\",\"vers";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Whatever a round leaves in the folder goes, or a .damaged file of the round before would
        // push this round's to .damaged.1 and fail the test.
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::remove(entry.path());
        }
        writeBytes(file, damage);
        runCopies(file, GetParam(), [](PreferenceStore& store, int copy) {
            store.setFloat("Copy" + std::to_string(copy), 2.0f);
            if (!store.save()) {
                ::_exit(3);
            }
        });
        // The first aside file must be the damage and there must be no second, so exactly one copy
        // moved the file, whichever came first.
        EXPECT_EQ(readBytes(file.string() + ".damaged"), damage);
        ASSERT_FALSE(fs::exists(file.string() + ".damaged.1")) << "a good save was set aside";
        Log readerLog;
        PreferenceStore result(readerLog);
        ASSERT_TRUE(result.open(file));
        for (int copy = 0; copy < GetParam(); ++copy) {
            EXPECT_EQ(result.getFloat("Copy" + std::to_string(copy)), 2.0f) << "copy " << copy;
        }
    }
}

/// A save nobody may read: another user's file of mode 000. Tests run as root are run as "nobody".
class UnreadableSaveTest : public PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        // Root can read a file whatever its mode, so the case needs a user for whom mode 000
        // really is a barrier. A skip in the setup also keeps the test body from running.
        if (!test::unreadableFilesStopUnprivilegedReaders()) {
            GTEST_SKIP() << "no unprivileged user here for whom a mode 000 file is unreadable";
        }
        // The other user has to be able to enter the folder and list it; otherwise the open would
        // fail on the folder and not on the file.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    }
};

TEST_F(UnreadableSaveTest, IsLeftAsItIsAndNothingIsSavedOverItInThatRun) {
    const std::string bytes = withGoodKeysAnd(R"("Highscore":{"float":30})");
    writeBytes(file, bytes);
    fs::permissions(file, fs::perms::none);

    // The lambda returns its findings as bits in one int, because a failed EXPECT would be lost in
    // another process. An empty result means that the code could not be run at all. For example,
    // 10 would mean that the fault went unreported (2) and the file was saved over (8).
    const std::optional<int> outcome = test::runUnprivileged([&] {
        Log childLog;
        PreferenceStore store(childLog);
        int faults = 0;
        faults |= store.open(file) ? 1 : 0;
        faults |= hasError(childLog, "cannot be read") ? 0 : 2;
        // Unreadable is not damaged: the content may be perfectly good, so the log must not call
        // it so and the file must not be moved.
        faults |= hasError(childLog, "damaged") ? 4 : 0;
        store.setFloat("Crystal", 1.0f);
        faults |= store.save() ? 8 : 0;
        store.flush();
        return faults;
    });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, 0) << "bits: 1 open took it, 2 not said, 4 called damaged, 8 saved over it";
    // The owner needs the read permission back before this process can compare the bytes, unless
    // it runs as root.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file), bytes) << "the file is untouched";
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
    }
}

TEST_F(PreferenceStoreTest, TemporaryFilesOfKilledWritersAreRemovedAndLiveOnesKept) {
    // The number at the end of a temporary file's name is the id of the process writing it. This
    // one is far above the largest id Linux gives out, so it belongs to no running process.
    const fs::path abandoned = file.string() + ".tmp.999999999";
    const fs::path live = file.string() + ".tmp.1"; // process 1 is always running
    writeBytes(abandoned, "half a sa");
    writeBytes(live, "being writ");
    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(live));
}

/// Two processes save one file as fast as they can while a third keeps opening it: every open finds a
/// complete save, nothing is ever moved aside, and the file ends holding one writer's last save whole.
TEST_F(PreferenceStoreTest, TwoWritingProcessesAndAReaderNeverSpoilTheSave) {
    constexpr int kSaves = 300;
    // The writer ends its process on each path and never returns. Its exit codes tell a failed
    // open (2) from a failed save (3), and the reader adds 4.
    auto writer = [&](const std::string& key) {
        Log childLog;
        PreferenceStore store(childLog);
        if (!store.open(file)) {
            ::_exit(2);
        }
        for (int n = 1; n <= kSaves; ++n) {
            store.setInt(key, n);
            // The length changes with each save, from 0 to 3840 characters, so two saves mixed
            // together or one cut short would show as broken JSON or a filler of the wrong size.
            store.setString("filler", std::string(static_cast<std::size_t>(n % 97) * 40, 'x'));
            if (!store.save()) {
                ::_exit(3);
            }
        }
        ::_exit(0);
    };
    auto reader = [&] {
        for (int n = 0; n < kSaves; ++n) {
            // A new store each time makes each open read the file afresh, as a starting game
            // would.
            Log childLog;
            PreferenceStore store(childLog);
            if (!store.open(file)) {
                ::_exit(4);
            }
        }
        ::_exit(0);
    };
    {
        // The file exists before the children start, so the reader has a real save to read from
        // its first open.
        PreferenceStore seed(log);
        ASSERT_TRUE(seed.open(file));
        seed.setInt("a", 0);
        ASSERT_TRUE(seed.save());
    }
    std::vector<pid_t> children;
    for (int i = 0; i < 3; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (i == 2) {
                // This call does not return, so the line after the block is reached by the first
                // two children alone.
                reader();
            }
            writer(i == 0 ? "a" : "b");
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
    PreferenceStore result(log);
    ASSERT_TRUE(result.open(file));
    // Each writer counts up to 300 under a key of its own, and the save that came last must hold
    // its writer's final number.
    EXPECT_TRUE(result.getInt("a") == kSaves || result.getInt("b") == kSaves);
    // Both writers end at n = 300, and 300 % 97 is 9, so the filler has 360 characters whichever
    // of them was last.
    EXPECT_EQ(result.getString("filler").size(), static_cast<std::size_t>(kSaves % 97) * 40);
}

TEST_F(PreferenceStoreTest, TickSavesOnlyChangesAndAtMostEveryHalfSecond) {
    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    // Reads through a store of its own, so the answer comes from the file. Asking the store under
    // test would show the value before it was ever saved.
    auto savedCrystal = [&] {
        PreferenceStore reader(log);
        reader.open(file);
        return reader.getFloat("Crystal");
    };

    store.tick(10.0);
    EXPECT_EQ(store.saveCount(), 0u) << "nothing changed";

    store.setFloat("Crystal", 1.0f);
    // The times are in seconds and count from the last save, here 10.1: at 10.59 only 0.49 have
    // passed, so the change waits, and at 10.6 it is written.
    store.tick(10.1);
    EXPECT_EQ(store.saveCount(), 1u) << "the first change is saved at once";
    EXPECT_EQ(savedCrystal(), 1.0f);

    store.setFloat("Crystal", 2.0f);
    store.tick(10.2);
    store.tick(10.59);
    EXPECT_EQ(store.saveCount(), 1u) << "held back until half a second after the last save";
    EXPECT_EQ(savedCrystal(), 1.0f);
    store.tick(10.6);
    EXPECT_EQ(store.saveCount(), 2u);
    EXPECT_EQ(savedCrystal(), 2.0f);

    store.tick(20.0);
    // The long gap before the next tick rules out the interval as the reason that nothing is
    // written: the value is simply the same.
    store.setFloat("Crystal", 2.0f);
    store.tick(30.0);
    EXPECT_EQ(store.saveCount(), 2u) << "rewriting the same value is no change";

    store.setFloat("Crystal", 3.0f);
    store.flush();
    EXPECT_EQ(store.saveCount(), 3u) << "flush saves at once";
    store.flush();
    EXPECT_EQ(store.saveCount(), 3u) << "flush with nothing changed writes nothing";

    store.setFloat("Crystal", 4.0f);
    // Flush is given no time, so it counts from the last tick, at 30.0. That makes 30.2 too early
    // and 30.5 just late enough.
    store.tick(30.2);
    EXPECT_EQ(store.saveCount(), 3u) << "a flush counts as the last save for the interval";
    store.tick(30.5);
    EXPECT_EQ(store.saveCount(), 4u);
    EXPECT_EQ(savedCrystal(), 4.0f);
}

TEST_F(PreferenceStoreTest, SaveWritesEvenWithoutChangesAndNoFileMeansNoSaving) {
    PreferenceStore unbacked(log);
    unbacked.setFloat("Crystal", 1.0f);
    // A store that never opened a file works in memory only. Saving fails without a log line, and
    // the changed flag stays up because nothing has been written.
    EXPECT_FALSE(unbacked.save());
    unbacked.tick(0.0);
    unbacked.flush();
    EXPECT_EQ(unbacked.saveCount(), 0u);
    EXPECT_TRUE(unbacked.changed());
    EXPECT_TRUE(log.lines().empty());

    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    // An explicit save writes even when nothing has changed, unlike tick and flush, so it creates
    // the file for an empty store too.
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp." + std::to_string(::getpid())))
        << "the temporary file is renamed, not left behind";
}

TEST_F(PreferenceStoreTest, SaveCreatesTheMissingParentFolders) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    PreferenceStore store(log);
    // Opening does not need the folders to exist and counts as a first start; they are made by the
    // save.
    ASSERT_TRUE(store.open(nested));
    store.setInt("_date", 7);
    ASSERT_TRUE(store.save());
    PreferenceStore reader(log);
    ASSERT_TRUE(reader.open(nested));
    EXPECT_EQ(reader.getInt("_date"), 7);
}

TEST_F(PreferenceStoreTest, AFailedWriteIsLoggedKeepsTheValuesAndIsRetried) {
    // A regular file where the folder should be makes the write fail, even for root.
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "not a folder");
    const fs::path target = blocker / "prefs.json";

    PreferenceStore store(log);
    // The path leads through a regular file, so nothing can exist there; open takes that as a
    // missing file and returns true. The trouble shows only at the save.
    ASSERT_TRUE(store.open(target));
    store.setFloat("Crystal", 9.0f);
    store.setString("PlayerID", "42");

    EXPECT_FALSE(store.save());
    EXPECT_TRUE(hasError(log, target.string()));
    EXPECT_TRUE(store.changed()) << "still changed, so a later save retries";
    EXPECT_EQ(store.getFloat("Crystal"), 9.0f);
    EXPECT_EQ(store.getString("PlayerID"), "42");
    EXPECT_EQ(store.saveCount(), 0u);
    EXPECT_EQ(readBytes(blocker), "not a folder");

    // Both ticks are far enough apart to try again, and both fail. The error is already in the log
    // from the save above, so the count stays at 1.
    store.tick(1.0);
    store.tick(2.0);
    EXPECT_EQ(errorCount(log), 1u) << "a lasting failure is logged once, not every half second";

    fs::remove(blocker);
    // With the obstacle gone, the next due tick makes the folder and writes both values. The
    // caller had to set nothing again, because the failed save kept the values and the changed
    // flag.
    store.tick(3.0);
    EXPECT_EQ(store.saveCount(), 1u);
    EXPECT_FALSE(store.changed());
    PreferenceStore reader(log);
    ASSERT_TRUE(reader.open(target));
    EXPECT_EQ(reader.getFloat("Crystal"), 9.0f);
    EXPECT_EQ(reader.getString("PlayerID"), "42");
}

TEST_F(PreferenceStoreTest, AKeyThatIsNotUtf8IsRefusedWithAnError) {
    PreferenceStore store(log);
    ASSERT_TRUE(store.open(file));
    store.setFloat("Crystal", 1.0f);
    store.flush();
    // Keys are held to a stricter rule than texts, which may contain such bytes. Refusing the key
    // when it is set keeps it out of the entries, so the flag stays down and later saves are not
    // affected.
    store.setFloat("bad\xff", 1.0f);
    // The log shows the bad byte as the four characters \xff, so the line itself stays readable
    // text.
    EXPECT_TRUE(hasError(log, "bad\\xff"));
    EXPECT_EQ(store.getFloat("bad\xff"), 0.0f);
    EXPECT_FALSE(store.changed());
    EXPECT_TRUE(store.save()) << "the refused key cannot break later saves";
}

} // namespace
} // namespace orbit
