// The track: the spawner lays two base tiles end to end; the rocket leaving a tile appends one or two tiles
// at the end of the chain, chosen by score band; every tile raises the speed while the score sits at 35, 50
// or 65; a tile the rocket has left goes 5 seconds later, unless every frame so far showed the death screen.

#include "RunFixture.h"
#include "run/GroundSpawner.h"
#include "run/GroundTile.h"
#include "run/Movement.h"
#include "run/PointTrigger.h"
#include "run/WallTouch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using nlohmann::json;

const std::vector<std::string> kTileNames = {"Tile1", "Tile2", "Tile3",  "Tile4",
                                             "Tile5", "Tile6", "Tile10", "Tile11"};

struct TrackOptions {
    bool groundTile = true;        ///< tiles choose new tiles and raise the speed
    bool groundDelete = false;     ///< tiles remove themselves after the rocket left
    Vector3 rocketAt{0, 0, 5};     ///< inside the first base tile
    float speed = 0;               ///< the rocket's speed at load
    bool deathScreenShown = false; ///< the death screen at load
};

/// A tile 10 long: a trigger volume over its length, a first child at its start and the exit 10 ahead.
json tileTemplate(const std::string& name, const TrackOptions& options) {
    json components = json::array(
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0, 5}}, {"size", {10, 10, 10}}}});
    if (options.groundTile) {
        components.push_back({{"type", "GroundTile"}});
    }
    if (options.groundDelete) {
        components.push_back({{"type", "GroundDelete"}});
    }
    return {{"name", name},
            {"components", components},
            {"children", json::array({{{"name", "Start"}}, {{"name", "Exit"}, {"position", {0, 0, 10}}}})}};
}

json trackScene(const TrackOptions& options) {
    json spawner = {{"type", "GroundSpawner"}, {"BaseTile", "template:Base"}};
    json templates = json::array({tileTemplate("Base", options)});
    for (const std::string& name : kTileNames) {
        spawner[name] = "template:" + name;
        templates.push_back(tileTemplate(name, options));
    }
    const Vector3 at = options.rocketAt;
    return {{"objects",
             json::array({
                 {{"name", "Rocket"},
                  {"tag", "Player"},
                  {"position", {at.x, at.y, at.z}},
                  {"components",
                   json::array({
                       {{"type", "Rigidbody"}, {"useGravity", false}},
                       {{"type", "SphereCollider"}, {"radius", 0.5}},
                       {{"type", "Movement"}, {"speed", options.speed}, {"GainSpeedText", "SpeedNotice"}},
                       {{"type", "PointTrigger"}},
                       {{"type", "WallTouch"}, {"DieUI", "DeathScreen"}},
                   })}},
                 {{"name", "SpeedNotice"}, {"active", false}},
                 {{"name", "DeathScreen"}, {"active", options.deathScreenShown}},
                 {{"name", "Spawner"}, {"components", json::array({spawner})}},
             })},
            {"templates", templates}};
}

class TrackFixture : public RunFixture {
public:
    explicit TrackFixture(const TrackOptions& options = {}) {
        loadJson("Track", trackScene(options));
        steps(2); // the spawner lays the base tiles, then their components start
    }

    /// The tiles of the chain in the order they were laid.
    std::vector<GameObject*> chain() {
        std::vector<GameObject*> tiles;
        for (GameObject* candidate : scene().objects()) {
            const std::string& name = candidate->name();
            if (candidate->transform().parent() == nullptr &&
                (name == "Base" ||
                 std::find(kTileNames.begin(), kTileNames.end(), name) != kTileNames.end())) {
                tiles.push_back(candidate);
            }
        }
        return tiles;
    }
    std::vector<std::string> chainNames() {
        std::vector<std::string> names;
        for (GameObject* tile : chain()) {
            names.push_back(tile->name());
        }
        return names;
    }
    float& score() { return only<PointTrigger>().PointScore; }

    /// Takes the rocket sideways out of the first base tile.
    void leaveFirstTile() {
        teleport("Rocket", Vector3(50, 0, 5));
        steps(1);
    }
    /// Puts the rocket back inside the first base tile.
    void enterFirstTile() {
        teleport("Rocket", Vector3(0, 0, 5));
        steps(1);
    }
};

TEST(Track, TheSpawnerLaysTwoBaseTilesEndToEnd) {
    TrackFixture f;
    const std::vector<GameObject*> tiles = f.chain();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(tiles[1]->transform().position(), Vector3(0, 0, 10));
    EXPECT_EQ(f.only<GroundSpawner>().NextSpawnPoint(), Vector3(0, 0, 20));
}

// With a score of -1 no draw is made, so a draw set on the tile decides: this shows that each drawn tile
// kind is copied from its own template and laid at the end of the chain, one after the other.
TEST(Track, LeavingATileAppendsTheDrawnTilesAtTheEndOfTheChain) {
    struct Case {
        float draw;
        std::vector<std::string> appended;
    };
    const Case cases[] = {
        {1, {"Tile1"}},
        {16000, {"Tile2"}},
        {31000, {"Tile3"}},
        {66000, {"Tile4"}},
        {101000, {"Tile10"}},
        {150001, {"Tile11"}},
        {200001, {"Tile5"}},
        {250001, {"Tile6"}},
        {15500, {"Tile1", "Tile2"}},
        {30500, {"Tile2", "Tile3"}},
        {65500, {"Tile3", "Tile4"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        TrackFixture f;
        f.score() = -1;
        GameObject& first = *f.chain()[0];
        f.setField(*first.getComponent<GroundTile>(), "Randomizer", c.draw);
        f.leaveFirstTile();

        std::vector<std::string> expected = {"Base", "Base"};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(f.chainNames(), expected);
        const std::vector<GameObject*> tiles = f.chain();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->transform().position(), Vector3(0, 0, 10.0f * static_cast<float>(i))) << i;
        }
        EXPECT_EQ(f.only<GroundSpawner>().NextSpawnPoint(),
                  Vector3(0, 0, 10.0f * static_cast<float>(tiles.size())));
    }
}

TEST(Track, LeavingTheSameTileTwiceAppendsTwice) {
    TrackFixture f;
    f.score() = -1;
    f.setField(*f.chain()[0]->getComponent<GroundTile>(), "Randomizer", 1);
    f.leaveFirstTile();
    f.enterFirstTile();
    f.leaveFirstTile();
    EXPECT_EQ(f.chainNames(), (std::vector<std::string>{"Base", "Base", "Tile1", "Tile1"}));
    EXPECT_EQ(f.chain()[3]->transform().position(), Vector3(0, 0, 30));
}

// A draw in an overlap of two bands lays two tiles for one left: unchecked, the track ahead grows for as
// long as the run lasts, a tile of some fifty objects at a time. The second tile waits for a short track
// ahead; a draw of one tile is always laid.
TEST(Track, AnOverlapsSecondTileIsLaidOnlyWhileTheTrackAheadIsShort) {
    TrackFixture f;
    f.score() = -1;
    f.setField(*f.chain()[0]->getComponent<GroundTile>(), "Randomizer", 15500);
    const std::vector<std::size_t> lengths = {4, 5, 6}; // two base tiles, then 2 + 1 + 1
    for (const std::size_t length : lengths) {
        f.leaveFirstTile();
        f.enterFirstTile();
        EXPECT_EQ(f.chain().size(), length);
    }
    EXPECT_EQ(f.chainNames(), (std::vector<std::string>{"Base", "Base", "Tile1", "Tile2", "Tile1", "Tile1"}))
        << "the first tile of each draw";
}

// Leaving the same tile again and again lays a tile each time, until the spawner stops at its limit, says
// so once, and lays again once tiles go.
TEST(Track, TheTrackAheadStopsGrowingAtTheSpawnersLimit) {
    TrackFixture f;
    f.score() = -1;
    f.setField(*f.chain()[0]->getComponent<GroundTile>(), "Randomizer", 15500);
    for (int exit = 0; exit < 120; ++exit) {
        f.leaveFirstTile();
        f.enterFirstTile();
    }
    EXPECT_EQ(f.chain().size(), GroundSpawner::kMostTilesLaid);
    EXPECT_EQ(f.linesStartingWith("GroundSpawner: 100 tiles lie ahead already").size(), 1u);

    f.scene().destroyNow(*f.chain().back());
    f.leaveFirstTile();
    EXPECT_EQ(f.chain().size(), GroundSpawner::kMostTilesLaid) << "room for one more tile is filled again";
}

// The engine's seeded draws, taken at each exit from the range of the score's band: lower bands never
// reach the later tiles, and every band reaches the tiles it adds.
TEST(Track, TheScoreBandDecidesWhichTilesCanBeAppended) {
    struct Case {
        float score;
        std::set<std::string> possible;
        std::set<std::string> added;
    };
    const Case cases[] = {
        {5, {"Tile1", "Tile2"}, {"Tile1", "Tile2"}},
        {6, {"Tile1", "Tile2", "Tile3", "Tile4"}, {"Tile3", "Tile4"}},
        {9, {"Tile1", "Tile2", "Tile3", "Tile4"}, {"Tile3", "Tile4"}},
        {10, {"Tile1", "Tile2", "Tile3", "Tile4", "Tile10"}, {"Tile10"}},
        {14, {"Tile1", "Tile2", "Tile3", "Tile4", "Tile10"}, {"Tile10"}},
        {15, {kTileNames.begin(), kTileNames.end()}, {"Tile11", "Tile5", "Tile6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        TrackFixture f;
        f.score() = c.score;
        for (int exit = 0; exit < 60; ++exit) {
            f.leaveFirstTile();
            f.enterFirstTile();
        }
        std::vector<std::string> names = f.chainNames();
        ASSERT_GE(names.size(), 62u);
        const std::set<std::string> appended(names.begin() + 2, names.end());
        for (const std::string& name : appended) {
            EXPECT_TRUE(c.possible.contains(name)) << name << " appeared";
        }
        for (const std::string& name : c.added) {
            EXPECT_TRUE(appended.contains(name)) << name << " never appeared";
        }
    }
}

class SpeedUpTest : public RunTest {
protected:
    void SetUp() override {
        TrackOptions options;
        options.rocketAt = Vector3(50, 0, 0); // beside the track, so no tile is left meanwhile
        options.speed = 17;
        loadJson("Track", trackScene(options));
        steps(2);
    }
    float& score() { return only<PointTrigger>().PointScore; }
    float speed() { return only<Movement>().speed; }
    bool noticeShown() { return object("SpeedNotice").activeSelf(); }
};

TEST_F(SpeedUpTest, TheSpeedRisesAtEachThresholdAndHoldsBetween) {
    score() = 34;
    steps(1);
    EXPECT_FLOAT_EQ(speed(), 17);
    EXPECT_FALSE(noticeShown());

    score() = 35;
    steps(1);
    EXPECT_FLOAT_EQ(speed(), 18);
    EXPECT_TRUE(noticeShown());

    // The notice goes 2 s after the last frame at the threshold; the speed stays.
    score() = 36;
    stepsFor(1.9);
    EXPECT_TRUE(noticeShown());
    EXPECT_FLOAT_EQ(speed(), 18);
    stepsFor(0.2);
    EXPECT_FALSE(noticeShown());
    EXPECT_FLOAT_EQ(speed(), 18);

    score() = 50;
    steps(1);
    EXPECT_FLOAT_EQ(speed(), 19);
    score() = 51;
    steps(1);
    EXPECT_FLOAT_EQ(speed(), 19);

    score() = 65;
    steps(1);
    EXPECT_FLOAT_EQ(speed(), 20);
    score() = 66;
    stepsFor(2.1);
    EXPECT_FLOAT_EQ(speed(), 20);
    EXPECT_FALSE(noticeShown());
}

TEST_F(SpeedUpTest, NoSpeedUpOnceTheRunIsOverNorForAThresholdSkipped) {
    only<WallTouch>().shake = true;
    score() = 35;
    steps(3);
    EXPECT_FLOAT_EQ(speed(), 17);
    EXPECT_FALSE(noticeShown());

    only<WallTouch>().shake = false;
    score() = 49;
    steps(1);
    score() = 51;
    steps(1);
    EXPECT_FLOAT_EQ(speed(), 17);
    EXPECT_FALSE(noticeShown());
}

TEST(Track, ALeftTileGoesFiveSecondsLaterUnlessTheDeathScreenWasAlwaysShown) {
    struct Case {
        const char* name;
        bool shownAtLoad;
        bool shownBeforeLeaving;
        bool removed;
    };
    const Case cases[] = {
        {"death screen hidden all along", false, false, true},
        {"death screen shown in every frame", true, true, false},
        {"death screen shown only after a frame with it hidden", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackOptions options;
        options.groundTile = false;
        options.groundDelete = true;
        options.deathScreenShown = c.shownAtLoad;
        TrackFixture f(options);
        f.steps(1);
        f.object("DeathScreen").setActive(c.shownBeforeLeaving);
        f.steps(1);
        const Ref<GameObject> left = f.chain()[0]->ref();
        const Ref<GameObject> ahead = f.chain()[1]->ref();

        f.leaveFirstTile();
        f.stepsFor(4.9);
        EXPECT_TRUE(left);
        f.stepsFor(0.2);
        EXPECT_EQ(static_cast<bool>(left), !c.removed);
        EXPECT_TRUE(ahead) << "a tile the rocket has not left stays";
    }
}

} // namespace
} // namespace orbit::test
