// Driving the fake services from orbitsling-sim scripts.

#include "fakes/script/ServiceActions.h"

#include "ServiceProbes.h"
#include "fakes/FakeDeviceInfo.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Services.h"
#include "services/OfflineBackend.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orbit::test {
namespace {

using json = nlohmann::json;

// All five probes ask in Start, so one run has five requests of different kinds waiting at once.
// For Submit the argument is the member id; the score and the leaderboard id come from the probe
// itself.
constexpr const char* kOnlineScene = R"({"objects": [
    {"name": "Session", "components": [{"type": "ServiceProbe", "request": "session"}]},
    {"name": "Top", "components": [{"type": "ServiceProbe", "request": "list"}]},
    {"name": "Name", "components": [{"type": "ServiceProbe", "request": "name", "argument": "Ann"}]},
    {"name": "Submit", "components": [{"type": "ServiceProbe", "request": "submit", "argument": "42"}]},
    {"name": "Clock", "components": [{"type": "ServiceProbe", "request": "http",
                                      "argument": "https://time.example/Time.php"}]}]})";

constexpr const char* kAdsScene = R"({"objects": [
    {"name": "Ads", "components": [{"type": "AdsProbe"}]}]})";

class ServiceActionsTest : public ::testing::Test {
protected:
    // The runner is built from the fixture's engine, so `fixture` has to stay declared above
    // `runner`: members are initialised in declaration order. The service actions are added here
    // so that each test's script can use them.
    ServiceActionsTest() : runner(fixture.engine()) { addServiceActions(runner); }

    // Both lookups are dereferenced unchecked, so the object must exist in the loaded scene and
    // carry a ServiceProbe.
    ServiceProbe& probe(const std::string& object) {
        return *fixture.scene().findObject(object)->getComponent<ServiceProbe>();
    }
    // Parses a fresh dump on each call and returns the list by value. Each get_field or record
    // line adds one entry, in the order the script ran them.
    json outputs() const { return json::parse(runner.dump())["outputs"]; }
    /// Loads a one-line script and runs a frame; returns the error, empty when the line worked.
    std::string runLine(const std::string& line) {
        // A line can be refused while it is loaded or only when it runs, and callers get the
        // message the same way from both stages. Just one frame is run, so the line should carry
        // "at":0 to take effect.
        if (Status loaded = runner.loadScript(line); !loaded) {
            return loaded.error();
        }
        Status ran = runner.run(1);
        return ran ? std::string() : ran.error();
    }

    EngineFixture fixture;
    HeadlessRunner runner;
};

// The requests are made by Start, answered by script lines at frame 2, and their handlers have run
// by the read at frame 3. The first get_field stands before the backend lines in the same frame
// and reads 0, the second reads 1, and the record at frame 4 shows what the probes had asked for.
TEST_F(ServiceActionsTest, AScriptAnswersEveryOnlineRequestAndSeesWhatWasAsked) {
    fixture.load("Online", kOnlineScene);
    ASSERT_TRUE(runner.loadScript(R"(
{"at":2,"do":"get_field","object":"Session","field":"answers"}
{"at":2,"do":"backend","request":"session","player_id":4711,"public_uid":"p-4711"}
{"at":2,"do":"backend","request":"list","entries":[{"rank":1,"name":"Ann","score":40,"member_id":"7"},{"rank":2,"score":31,"member_id":"8","player_id":8}]}
{"at":2,"do":"backend","request":"name","error":"name taken"}
{"at":2,"do":"backend","request":"submit","success":false}
{"at":2,"do":"http","body":"2024-05-01/12:30:00"}
{"at":3,"do":"get_field","object":"Session","field":"answers"}
{"at":4,"do":"record"}
)"));
    ASSERT_TRUE(runner.run(5));

    EXPECT_EQ(probe("Session").playerId, 4711);
    EXPECT_EQ(probe("Top").result, "1:Ann:40:7;2:<none>:31:8;");
    EXPECT_FALSE(probe("Name").success);
    EXPECT_EQ(probe("Name").errorText, "name taken");
    EXPECT_FALSE(probe("Submit").success);
    // A refusal scripted with "success":false alone carries no text, whereas the name request
    // above failed through its "error" text without giving "success".
    EXPECT_EQ(probe("Submit").errorText, "");
    EXPECT_EQ(probe("Clock").result, "2024-05-01/12:30:00");
    // Exactly one answer each shows that no scripted line reached the wrong probe and that no
    // handler ran twice.
    for (const char* name : {"Session", "Top", "Name", "Submit", "Clock"}) {
        EXPECT_EQ(probe(name).answers, 1) << name;
    }

    const json out = outputs();
    // Two get_field reads and one record. This has to be an ASSERT, because the entries are
    // indexed straight afterwards.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["value"], 0); // before the frame that delivers the answers
    EXPECT_EQ(out[1]["value"], 1);
    const json& services = out[2]["services"];
    // Sessions are recorded as a plain count, while the other requests are recorded with their
    // arguments.
    EXPECT_EQ(services["backend"]["sessions"], 1);
    EXPECT_EQ(services["backend"]["names"], json::array({"Ann"}));
    // Member "42" is the Submit object's argument; 9904 and 12 are the constants in
    // ServiceProbe::Ask. The score is recorded although the script answered it with a failure.
    EXPECT_EQ(services["backend"]["scores"],
              json::parse(R"([{"leaderboard_id":9904,"member_id":"42","score":12}])"));
    EXPECT_EQ(services["backend"]["lists"], json::parse(R"([{"leaderboard_id":9904,"count":10}])"));
    EXPECT_EQ(services["http"], json::parse(R"([{"url":"https://time.example/Time.php","timeout":3.0}])"));
}

// Start initialises and loads, and both are refused at frame 1. The show at frame 2 is refused in
// that same frame. Frame 3 scripts its events ahead of any show, and the two shows at frame 4 then
// release them, with two completions for two shows.
TEST_F(ServiceActionsTest, AScriptPlaysTheAdvertPath) {
    fixture.load("Ads", kAdsScene);
    ASSERT_TRUE(runner.loadScript(R"(
{"at":1,"do":"ads","listener":"init_failed","error":"INTERNAL_ERROR","message":"down"}
{"at":1,"do":"ads","listener":"failed","error":"NO_FILL","message":"none left"}
{"at":2,"do":"call","component":"AdsProbe","method":"Show"}
{"at":2,"do":"ads","listener":"show_failed","error":"NOT_READY","message":"nothing loaded"}
{"at":3,"do":"ads","listener":"loaded"}
{"at":3,"do":"ads","listener":"start"}
{"at":3,"do":"ads","listener":"click"}
{"at":3,"do":"ads","listener":"complete","state":"SKIPPED"}
{"at":3,"do":"ads","listener":"complete","ad_unit":"Rewarded_iOS"}
{"at":4,"do":"call","component":"AdsProbe","method":"Show"}
{"at":4,"do":"call","component":"AdsProbe","method":"Show"}
{"at":6,"do":"record","service":"ads"}
)"));
    ASSERT_TRUE(runner.run(7));

    // The load at frame 3 is kept for a load not yet made; the show events wait for the shows at frame 4.
    auto& ads = *fixture.scene().findObjectOfType<AdsProbe>();
    // No "Loaded(...)" entry appears, since the probe loads only once and that load had already
    // failed. A complete line without "state" reports COMPLETED, and "ad_unit" replaces the unit
    // named in the answer, which gives the final Rewarded_iOS entry.
    EXPECT_EQ(ads.events,
              "InitFailed(INTERNAL_ERROR,down);LoadFailed(Rewarded_Android,NO_FILL,none left);"
              "ShowFailed(Rewarded_Android,NOT_READY,nothing loaded);"
              "Start(Rewarded_Android);Click(Rewarded_Android);Complete(Rewarded_Android,SKIPPED);"
              "Complete(Rewarded_iOS,COMPLETED);");
    // Naming a service narrows the record to that one key, hence the size of 1. The value is
    // copied because outputs() returns a temporary.
    const json record = outputs()[0]["services"];
    EXPECT_EQ(record.size(), 1u);
    // Requests are kept in call order: two from Start, one show from frame 2 and two from frame 4.
    // They keep the unit the probe asked for, even where the answer named another.
    EXPECT_EQ(record["ads"], json::parse(R"([
        {"request":"initialize","game_id":"game-1","test_mode":true},
        {"request":"load","ad_unit":"Rewarded_Android"},
        {"request":"show","ad_unit":"Rewarded_Android"},
        {"request":"show","ad_unit":"Rewarded_Android"},
        {"request":"show","ad_unit":"Rewarded_Android"}])"));
}

TEST_F(ServiceActionsTest, RecordShowsHapticsAndOpenedAddressesAndDeviceCanBeSet) {
    Services& services = Services::of(fixture.engine());
    // These calls are made directly on the services before the script runs, so the records at
    // frame 0 already find them. The values 1.0, 0.0 and 0.5 are exact in binary, so float
    // arguments compare equal to the parsed JSON numbers.
    services.haptics().constant(1.0f, 0.0f, 0.5f);
    services.haptics().playPreset(HapticPreset::Failure);
    services.urlOpener().open("https://example.org/store");
    ASSERT_TRUE(runner.loadScript(R"(
{"at":0,"do":"device","iphone":true}
{"at":0,"do":"record","service":"haptics"}
{"at":0,"do":"record","service":"urls"}
)"));
    ASSERT_TRUE(runner.run(1));
    EXPECT_TRUE(services.device().isIPhone());
    const json out = outputs();
    EXPECT_EQ(out[0]["services"], json::parse(R"({"haptics":[
        {"call":"constant","amplitude":1.0,"frequency":0.0,"duration":0.5},
        {"call":"preset","preset":"Failure"}]})"));
    EXPECT_EQ(out[1]["services"], json::parse(R"({"urls":["https://example.org/store"]})"));
}

TEST_F(ServiceActionsTest, BadLinesAreErrorsThatSayWhatIsWrong) {
    // `error` is a fragment that must occur somewhere in the message, not the whole of it.
    struct Case {
        const char* line;
        const char* error;
    };
    // The player id 4294967296 is 2^32, one past the largest unsigned 32-bit value; cut down to 32
    // bits it would turn into 0, so it has to be refused. Misspelt names such as "sessoin" and
    // "nmae" must be reported too, not ignored.
    const Case cases[] = {
        {R"({"at":0,"do":"backend","request":"sessoin"})",
         "\"request\" 'sessoin' is not one of session, name, submit, list"},
        {R"({"at":0,"do":"backend"})", "\"request\" must be one of session, name, submit, list"},
        {R"({"at":0,"do":"backend","request":"session","player_id":"42"})",
         "\"player_id\" must be a whole number in 32-bit range"},
        {R"({"at":0,"do":"backend","request":"session","player_id":4294967296})",
         "\"player_id\" must be a whole number in 32-bit range"},
        {R"({"at":0,"do":"backend","request":"session","name":"Ann"})", "unknown field \"name\""},
        {R"({"at":0,"do":"backend","request":"name","success":true,"error":"taken"})",
         "an \"error\" text means the request failed"},
        {R"({"at":0,"do":"backend","request":"list","entries":{"rank":1}})", "\"entries\" must be a list"},
        {R"({"at":0,"do":"backend","request":"list","entries":[{"rank":1,"nmae":"Ann"}]})",
         "entries[0]: unknown field \"nmae\""},
        {R"({"at":0,"do":"backend","request":"list","entries":[{"name":7}]})",
         "entries[0]: \"name\" must be a text or null"},
        {R"({"at":0,"do":"http"})", "give either a \"body\""},
        {R"({"at":0,"do":"http","body":"a","error":"b"})", "give either a \"body\""},
        {R"({"at":0,"do":"http","body":"a","status":"ok"})", "\"status\" must be a whole number"},
        {R"({"at":0,"do":"ads","listener":"complete","state":"DONE"})",
         "\"state\" 'DONE' is not one of COMPLETED, SKIPPED, UNKNOWN"},
        {R"({"at":0,"do":"ads","listener":"failed","error":"BROKEN"})",
         "\"error\" 'BROKEN' is not one of UNKNOWN,"},
        {R"({"at":0,"do":"ads","listener":"finished"})", "\"listener\" must be one of initialized"},
        {R"({"at":0,"do":"device","iphone":"yes"})", "\"iphone\" must be true or false"},
        {R"({"at":0,"do":"record","service":"mail"})", "\"service\" 'mail' is not one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string error = runLine(c.line);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("script line 1 ("), std::string::npos) << error;
    }
    // A refused line answers nothing.
    EXPECT_EQ(Services::of(fixture.engine()).queue().size(), 0u);
}

TEST_F(ServiceActionsTest, OnlyTheFakesCanBeScripted) {
    Services& services = Services::of(fixture.engine());
    // The replacement uses the same queue as the other services. After this the backend is no
    // longer the fake, so the scripted answer has to be refused with an error naming the service.
    services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    EXPECT_NE(runLine(R"({"at":0,"do":"backend","request":"session"})")
                  .find("the backend service is not the fake; only the fake can be scripted"),
              std::string::npos);
    // The record leaves out services that are not fakes rather than failing.
    ASSERT_EQ(runLine(R"({"at":0,"do":"record"})"), "");
    // The refused backend line added no output, so the record is entry 0.
    const json record = outputs()[0]["services"];
    EXPECT_FALSE(record.contains("backend"));
    EXPECT_TRUE(record.contains("http"));
}

} // namespace
} // namespace orbit::test
