/*
 * Runs the command-line parser on argument lists and checks either the options it returns or the
 * error text. The accepted cases cover the defaults, the three run modes, adverts, server choice
 * and effects. The refused ones go through one parameterised test, which looks for a telling
 * fragment in each message. Each test parses from scratch, so no state passes between them and
 * their order does not matter.
 */
#include "app/desktop/DesktopOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::desktop {
namespace {

using Args = std::vector<std::string>;

TEST(DesktopOptions, NoArgumentsPlaysMainInAPortraitWindow) {
    const Result<DesktopOptions> parsed = parseDesktopOptions({});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value().mode, RunMode::Play);
    EXPECT_EQ(parsed.value().scene, "Main");
    EXPECT_EQ(parsed.value().width, 540);
    EXPECT_EQ(parsed.value().height, 960);
    EXPECT_TRUE(parsed.value().prefsFile.empty());
}

TEST(DesktopOptions, ScreenshotRunTakesFileFramesScriptAndSize) {
    // Screenshot mode needs the frame count as well: the same command line without --frames is
    // among the refused ones below.
    const Result<DesktopOptions> parsed = parseDesktopOptions(
        {"--screenshot", "out.png", "--frames", "30", "--script", "run.jsonl", "--size", "1080x1920"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const DesktopOptions& o = parsed.value();
    EXPECT_EQ(o.mode, RunMode::Screenshot);
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_EQ(o.frames, 30u);
    EXPECT_EQ(o.scriptFile, "run.jsonl");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
}

TEST(DesktopOptions, AdvertFailuresAreOffUnlessAsked) {
    const Result<DesktopOptions> plain = parseDesktopOptions({});
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.value().adsFailInit);
    EXPECT_FALSE(plain.value().adsFailLoad);
    // The two flags come in the opposite order to the checks, and each sets its own option without
    // touching the other.
    const Result<DesktopOptions> failing = parseDesktopOptions({"--ads-fail-load", "--ads-fail-init"});
    ASSERT_TRUE(failing.ok()) << failing.error();
    EXPECT_TRUE(failing.value().adsFailInit);
    EXPECT_TRUE(failing.value().adsFailLoad);
}

TEST(DesktopOptions, PlayGoesToTheGivenServerOrOffline) {
    const Result<DesktopOptions> server = parseDesktopOptions({"--server", "https://play.example:8443"});
    ASSERT_TRUE(server.ok()) << server.error();
    EXPECT_EQ(server.value().server, "https://play.example:8443");
    EXPECT_FALSE(server.value().offline);
    const Result<DesktopOptions> offline = parseDesktopOptions({"--offline"});
    ASSERT_TRUE(offline.ok()) << offline.error();
    EXPECT_TRUE(offline.value().offline);
    // Offline leaves the server address empty; giving both flags together is an error, not a
    // matter of which comes last.
    EXPECT_TRUE(offline.value().server.empty());
}

TEST(DesktopOptions, BenchmarkRunCountsItsFrames) {
    const Result<DesktopOptions> parsed =
        parseDesktopOptions({"--benchmark-frames", "3600", "--seed", "7", "--autoplay"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // The mode follows from --benchmark-frames alone, and its number lands in the same frames
    // field that --frames fills for a screenshot run.
    EXPECT_EQ(parsed.value().mode, RunMode::Benchmark);
    EXPECT_TRUE(parsed.value().autoplay);
    EXPECT_EQ(parsed.value().frames, 3600u);
    EXPECT_EQ(parsed.value().seed, 7u);
}

TEST(DesktopOptions, EffectsFollowFrameTimesUnlessFixed) {
    const Result<DesktopOptions> plain = parseDesktopOptions({});
    ASSERT_TRUE(plain.ok()) << plain.error();
    // An empty optional stands for effects that follow the frame times; a value pins one level for
    // the run.
    EXPECT_FALSE(plain.value().effects.has_value());
    EXPECT_EQ(plain.value().forcedFrameSeconds, 0.0);
    const Result<DesktopOptions> fixed = parseDesktopOptions({"--effects", "no-bloom"});
    ASSERT_TRUE(fixed.ok()) << fixed.error();
    EXPECT_EQ(fixed.value().effects, client::EffectsLevel::NoBloom);
    const Result<DesktopOptions> forced = parseDesktopOptions(
        {"--effects", "auto", "--forced-frame-ms", "12", "--screenshot", "a.png", "--frames", "9"});
    ASSERT_TRUE(forced.ok()) << forced.error();
    // Writing auto out gives the same empty optional as leaving the flag away, but here it goes
    // with a forced frame time, which a fixed level such as full would rule out.
    EXPECT_FALSE(forced.value().effects.has_value());
    // The flag takes whole milliseconds and the option holds seconds, so 12 becomes 0.012; the
    // comparison allows for the rounding of that conversion.
    EXPECT_DOUBLE_EQ(forced.value().forcedFrameSeconds, 0.012);
}

// One refused command line. The fragment is matched anywhere in the message, so the wording around
// it can change without breaking the test.
struct BadCase {
    Args args;
    std::string mentions; ///< the error must name what is wrong
};

// GoogleTest finds this by argument lookup and prints the arguments as typed, instead of the raw
// bytes of the struct, when a case fails.
void PrintTo(const BadCase& c, std::ostream* out) {
    for (const std::string& a : c.args) {
        *out << a << ' ';
    }
}

class DesktopOptionsRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(DesktopOptionsRefuses, WithAMessageNamingTheProblem) {
    const Result<DesktopOptions> parsed = parseDesktopOptions(GetParam().args);
    // Must be an assertion that stops the test, because the next line reads an error that exists
    // only when parsing was refused.
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().find(GetParam().mentions), std::string::npos) << parsed.error();
}

// Each group probes one rule: --size needs two positive numbers within a limit, so 540, 0x960,
// 540x-1 and 99999x960 all fail. Flags that depend on each other are tried alone, and the message
// then names the missing partner, as --frames alone mentions --screenshot. Bad values are expected
// back in quotes, such as 'ten', so that the user sees what was misread.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, DesktopOptionsRefuses,
    ::testing::Values(
        BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--size"}, "missing value after --size"},
        BadCase{{"--size", "540"}, "WIDTHxHEIGHT"}, BadCase{{"--size", "0x960"}, "WIDTHxHEIGHT"},
        BadCase{{"--size", "540x-1"}, "WIDTHxHEIGHT"}, BadCase{{"--size", "99999x960"}, "WIDTHxHEIGHT"},
        BadCase{{"--screenshot", "a.png"}, "--frames"}, BadCase{{"--frames", "10"}, "--screenshot"},
        BadCase{{"--screenshot", "a.png", "--frames", "0"}, "1 or more"},
        BadCase{{"--screenshot", "a.png", "--frames", "ten"}, "'ten'"},
        BadCase{{"--benchmark-frames", "-5"}, "'-5'"}, BadCase{{"--script", "s.jsonl"}, "--script goes with"},
        BadCase{{"--autoplay"}, "--autoplay goes with"},
        BadCase{{"--screenshot", "a.png", "--frames", "1", "--benchmark-frames", "5"}, "cannot be combined"},
        BadCase{{"--seed", "x"}, "--seed"}, BadCase{{"--scene", ""}, "--scene"},
        BadCase{{"--server", "127.0.0.1:8765"}, "http:// or https://"},
        BadCase{{"--offline", "--server", "http://127.0.0.1:8765"}, "cannot be combined"},
        BadCase{{"--effects", "high"}, "'high'"}, BadCase{{"--forced-frame-ms", "0"}, "1..10000"},
        BadCase{{"--forced-frame-ms", "2.5"}, "'2.5'"},
        BadCase{{"--effects", "full", "--forced-frame-ms", "12"}, "--effects auto"}));

} // namespace
} // namespace orbit::desktop
