/*
 * Builds small JSON scenes in a test engine, has planScene turn each into a draw plan for one
 * fixed screen size, and checks what would be drawn and in which order. A plan is a list of steps
 * beside shared arrays: a mesh batch or a line step holds a first index and a count into instances
 * or lineVertices, so the tests follow those ranges to reach positions. firstBlendedStep and the
 * backdrop counts are positions in that same list. A scene has to be loaded before it is planned,
 * and changes made to it afterwards show up only in a new plan.
 */
#include "app/client/ScenePlan.h"

#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace orbit::client {
namespace {

// Portrait, so the view is narrower across than up. Objects meant to be seen stay within 3 units
// of the middle at depth 10.
constexpr Vector2 kScreen{540, 960};

/// An engine on a data folder with the game's materials, loading one scene at a time.
class ScenePlanTest : public ::testing::Test {
protected:
    // The materials have to be in the engine's data folder before a scene names one, such as
    // Materials/Coin. The copy creates only the last directory of the target path, so the
    // resources folder must exist by then, and it throws if it fails.
    ScenePlanTest() {
        std::filesystem::copy(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "Materials",
                              world.dir().path() / "resources" / "Materials",
                              std::filesystem::copy_options::recursive);
    }

    // Takes the objects as comma-separated JSON without a trailing comma, because the closing
    // brackets follow directly. A main camera is put in front of them. The ASSERT leaves only this
    // helper, not the test that called it.
    void load(const std::string& objects) {
        world.addScene("Plan", R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},)" +
                                   objects + "]}");
        const Status status = world.engine().scenes().loadNow("Plan");
        ASSERT_TRUE(status.ok()) << status.error();
        // One frame runs before a test plans, so the plan describes a scene that has already
        // updated once.
        world.frames(1);
    }

    // The material text goes unquoted into the materials array: it can be a quoted name, an inline
    // JSON object, or nothing for an empty list. The extra text lands between two fields and so
    // must bring its own leading comma, as in the "active": false case.
    static std::string object(const std::string& name, Vector3 position, const std::string& mesh,
                              const std::string& material, const std::string& extra = "") {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(position.x) + "," +
               std::to_string(position.y) + "," + std::to_string(position.z) + "]" + extra +
               R"(, "components": [{"type": "MeshFilter", "mesh": ")" + mesh +
               R"("}, {"type": "MeshRenderer", "materials": [)" + material + "]}]}";
    }

    // Keeps step order but drops lines and particles, so an index here equals the step index only
    // when the plan holds nothing but mesh batches. The batches are copies and outlive a temporary
    // plan, yet firstInstance is of use only together with that plan's instances.
    std::vector<MeshBatch> batches(const ScenePlan& plan) const {
        std::vector<MeshBatch> found;
        for (const DrawStep& step : plan.steps) {
            if (const auto* batch = std::get_if<MeshBatch>(&step)) {
                found.push_back(*batch);
            }
        }
        return found;
    }

    // The translation sits in the last four of the sixteen values, x first at index 12.
    static Vector3 translation(const Matrix4& m) { return {m[12], m[13], m[14]}; }

    // Built before the constructor body runs, which is why the body can already fill its folder.
    // Each test gets a new one.
    test::EngineFixture world;
};

// Coins and walls share a mesh, coins and the ball share a material. Grouping by mesh alone or by
// material alone would give two batches; only the pair of both gives three, holding 5 + 2 + 1 = 8
// instances.
TEST_F(ScenePlanTest, RepeatedMeshAndMaterialBecomeOneInstancedBatch) {
    std::string objects;
    for (int i = 0; i < 5; ++i) {
        objects += object("Coin" + std::to_string(i), {static_cast<float>(i) - 2.0f, 0, 10}, "Cube",
                          R"("Materials/Coin")") +
                   ",";
    }
    objects += object("WallA", {0, 2, 12}, "Cube", R"("Materials/Wall")") + ",";
    objects += object("WallB", {0, -2, 12}, "Cube", R"("Materials/Wall")") + ",";
    objects += object("Ball", {3, 0, 10}, "Sphere", R"("Materials/Coin")");
    load(objects);

    const ScenePlan plan = planScene(world.engine(), kScreen);
    const std::vector<MeshBatch> found = batches(plan);
    ASSERT_EQ(found.size(), 3u) << "coins, walls and the ball";
    ASSERT_EQ(plan.instances.size(), 8u);
    std::vector<std::size_t> counts;
    for (const MeshBatch& batch : found) {
        counts.push_back(batch.instanceCount);
        // Each batch owns a run of the shared instances array. The positions show that the run
        // holds this batch's own objects: walls at depth 12, coins at depth 10 and height 0, the
        // ball at x 3.
        for (std::size_t i = batch.firstInstance; i < batch.firstInstance + batch.instanceCount; ++i) {
            const Vector3 at = translation(plan.instances[i]);
            if (batch.material->name() == "Wall") {
                EXPECT_FLOAT_EQ(at.z, 12.0f);
            } else if (batch.mesh->name() == "Cube") {
                EXPECT_FLOAT_EQ(at.z, 10.0f);
                EXPECT_FLOAT_EQ(at.y, 0.0f);
            } else {
                EXPECT_FLOAT_EQ(at.x, 3.0f);
            }
        }
    }
    // The order of opaque batches is left open, so the counts are sorted before they are compared.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 5}));
    EXPECT_EQ(plan.firstBlendedStep, plan.steps.size()) << "all of these are opaque";
}

// Of six objects one is drawn and two count as culled. The inactive one, the disabled renderer and
// the one without materials are left out without being counted.
TEST_F(ScenePlanTest, OnlyShownRenderersInsideTheViewAreDrawn) {
    load(
        object("Shown", {0, 0, 10}, "Cube", R"("Materials/Wall")") + "," +
        object("Hidden", {0, 0, 10}, "Cube", R"("Materials/Wall")", R"(, "active": false)") + "," +
        object("Behind", {0, 0, -10}, "Cube", R"("Materials/Wall")") + "," +
        object("FarLeft", {-500, 0, 10}, "Cube", R"("Materials/Wall")") + "," +
        object("NoMaterials", {0, 0, 10}, "Cube", "") + "," +
        R"({"name": "Switched", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "enabled": false, "materials": ["Materials/Wall"]}]})");

    const ScenePlan plan = planScene(world.engine(), kScreen);
    ASSERT_EQ(plan.instances.size(), 1u);
    EXPECT_FLOAT_EQ(translation(plan.instances[0]).z, 10.0f);
    EXPECT_EQ(plan.culledRenderers, 2u) << "the cubes behind and far to the side";
}

TEST_F(ScenePlanTest, MaterialsPastTheLastSubMeshDrawItAgainAndEmptyEntriesUseTheDefault) {
    load(R"({"name": "Empty"})");
    auto mesh = std::make_shared<Mesh>(MeshShapes::box());
    // The index list is copied out first, because the split below rewrites sub-mesh 0. The first
    // 18 indices, six triangles, become part 0 and the rest part 1.
    std::vector<int> all = mesh->triangles(0);
    mesh->setSubMeshCount(2);
    mesh->setTriangles(std::vector<int>(all.begin(), all.begin() + 18), 0);
    mesh->setTriangles(std::vector<int>(all.begin() + 18, all.end()), 1);
    // Added after the load's frame with no further frame before planning, so the plan has to find
    // it in the scene as it stands.
    GameObject& two = world.scene().createObject("TwoParts");
    two.transform().setPosition({0, 0, 10});
    two.addComponent<MeshFilter>().setSharedMesh(mesh);
    auto& renderer = two.addComponent<MeshRenderer>();
    MaterialLibrary& library = MaterialLibrary::of(world.engine());
    // Three materials meet two sub-meshes: entry 0 draws part 0, entry 1 draws part 1, and entry
    // 2, past the end, draws part 1 again. The null entry still takes its turn.
    renderer.materials = {library.load("Materials/Wall"), nullptr, library.load("Materials/OutlineFill")};

    const ScenePlan plan = planScene(world.engine(), kScreen);
    const std::vector<MeshBatch> found = batches(plan);
    ASSERT_EQ(found.size(), 3u);
    // The two opaque draws may come in either order; the outline pass comes last.
    const bool wallFirst = found[0].material->name() == "Wall";
    const MeshBatch& wall = found[wallFirst ? 0 : 1];
    const MeshBatch& standIn = found[wallFirst ? 1 : 0];
    EXPECT_EQ(wall.material->name(), "Wall");
    EXPECT_EQ(wall.subMesh, 0);
    EXPECT_EQ(standIn.material, &defaultMaterial());
    EXPECT_EQ(standIn.subMesh, 1);
    EXPECT_EQ(found[2].subMesh, 1) << "the third material draws the last sub-mesh again";
    EXPECT_EQ(found[2].material->name(), "OutlineFill");
    EXPECT_EQ(plan.firstBlendedStep, 2u) << "the outline pass is drawn after the opaque queue";
}

// The scene lists depths 5, 30, 20 and 12, and the plan must give 30, then 20, 12, 5. The glass
// stands between two crystals of one material, so joining the crystals into a batch would break
// the back-to-front order.
TEST_F(ScenePlanTest, BlendedSurfacesDrawAfterOpaqueOnesFromBackToFront) {
    const std::string glass = R"({"shader": "Transparent", "color": [1, 1, 1, 0.5]})";
    load(object("NearCrystal", {0, 0, 5}, "Cube", R"("Materials/Crystal")") + "," +
         object("Wall", {0, 0, 30}, "Cube", R"("Materials/Wall")") + "," +
         object("FarCrystal", {0, 0, 20}, "Cube", R"("Materials/Crystal")") + "," +
         object("Glass", {0, 0, 12}, "Cube", glass));

    const ScenePlan plan = planScene(world.engine(), kScreen);
    const std::vector<MeshBatch> found = batches(plan);
    ASSERT_EQ(found.size(), 4u);
    // The wall is also the farthest object, so depth alone would put it first; this index shows
    // that it counts as opaque.
    EXPECT_EQ(plan.firstBlendedStep, 1u);
    std::vector<float> depths;
    for (const MeshBatch& batch : found) {
        ASSERT_EQ(batch.instanceCount, 1u) << "blended neighbours of different materials never merge";
        depths.push_back(translation(plan.instances[batch.firstInstance]).z);
    }
    EXPECT_EQ(depths, (std::vector<float>{30, 20, 12, 5}));
}

// A negative scale on one axis reverses the winding of the triangles, so one face-culling setting
// cannot serve both cubes. Mesh and material are equal, and only the mirroring keeps them in two
// batches.
TEST_F(ScenePlanTest, MirroredObjectsBatchApartSoTheirFacesAreNotCulled) {
    load(object("Plain", {-2, 0, 10}, "Cube", R"("Materials/Wall")") + "," +
         object("Mirrored", {2, 0, 10}, "Cube", R"("Materials/Wall")", R"(, "scale": [-1, 1, 1])"));
    const std::vector<MeshBatch> found = batches(planScene(world.engine(), kScreen));
    ASSERT_EQ(found.size(), 2u);
    // Either batch may come first; exactly one must be flagged.
    EXPECT_NE(found[0].mirrored, found[1].mirrored);
}

TEST_F(ScenePlanTest, LineRibbonsFaceTheCameraAndTaperFromStartToEndWidth) {
    load(R"({"name": "Cable", "components": [{"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.6,
              "positions": [[-2, 0, 10], [0, 0, 10], [2, 0, 10]]}]})");
    const ScenePlan plan = planScene(world.engine(), kScreen);
    ASSERT_EQ(plan.steps.size(), 1u);
    const auto* line = std::get_if<LineDraw>(&plan.steps[0]);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->vertexCount, 12u) << "two segments, two triangles each";
    // The camera looks along +Z at a line along X, so the ribbon spreads along Y and stays flat in Z.
    float firstHalfWidth = 0;
    float lastHalfWidth = 0;
    // Only vertices near the ends at x -2 and 2 are measured. Both edges of the ribbon give the
    // same absolute height, half the width there: 0.2 gives 0.1 and 0.6 gives 0.3. If an end had
    // no vertex, its value would stay 0 and fail.
    for (std::size_t i = line->firstVertex; i < line->firstVertex + line->vertexCount; ++i) {
        const Vector3 p = plan.lineVertices[i].position;
        EXPECT_NEAR(p.z, 10.0f, 1e-4f);
        if (p.x < -1.9f) {
            firstHalfWidth = std::abs(p.y);
        }
        if (p.x > 1.9f) {
            lastHalfWidth = std::abs(p.y);
        }
    }
    EXPECT_NEAR(firstHalfWidth, 0.1f, 1e-4f);
    EXPECT_NEAR(lastHalfWidth, 0.3f, 1e-4f);
}

// With an emission rate of 0 the burst alone supplies the 12 particles. They are simulated in
// local space, so positions left untransformed would lie near z 0, well outside the tolerance
// around 10.
TEST_F(ScenePlanTest, LiveParticlesAreDrawnAtTheirWorldPositions) {
    load(R"({"name": "Burst", "position": [0, 0, 10], "components": [{"type": "ParticleSystem",
              "burstCount": 12, "emissionRate": 0, "startSpeed": 1, "worldSpace": false}]})");
    const ScenePlan plan = planScene(world.engine(), kScreen);
    ASSERT_EQ(plan.steps.size(), 1u);
    const auto* particles = std::get_if<ParticleDraw>(&plan.steps[0]);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->particleCount, 12u);
    EXPECT_TRUE(particles->additive) << "a system without a material glows";
    for (const ParticleInstance& p : plan.particles) {
        EXPECT_NEAR(p.position.z, 10.0f, 1.0f) << "local particles move with their object";
    }
}

// The inactive light comes first and is brighter, so picking it would give a red of 3 instead of
// 0.5. Turning the lamp 90 degrees about X swings its forward axis from +Z to straight down.
TEST_F(ScenePlanTest, TheFirstShownLightLightsTheSceneAndThereIsAStandInWithout) {
    load(R"({"name": "Off", "active": false, "components": [{"type": "Light", "intensity": 3}]},
            {"name": "Lamp", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.5}]})");
    ScenePlan plan = planScene(world.engine(), kScreen);
    EXPECT_TRUE(plan.light.fromScene);
    EXPECT_NEAR(plan.light.direction.y, -1.0f, 1e-5f) << "pitched 90 degrees down";
    EXPECT_FLOAT_EQ(plan.light.color.r, 0.5f);

    world.scene().findObject("Lamp")->setActive(false);
    plan = planScene(world.engine(), kScreen);
    EXPECT_FALSE(plan.light.fromScene);
    EXPECT_NEAR(plan.light.direction.magnitude(), 1.0f, 1e-5f);
}

// Does without the class above, whose load adds a camera to every scene. The cube would otherwise
// give a step, so an empty list shows that the missing camera stops the drawing.
TEST(ScenePlan, WithoutACameraOnlyTheBackgroundIsDrawn) {
    test::EngineFixture world;
    world.load("Dark", R"({"objects": [{"name": "Cube", "components": [{"type": "MeshFilter", "mesh": "Cube"},
                            {"type": "MeshRenderer", "materials": [null]}]}]})");
    const ScenePlan plan = planScene(world.engine(), kScreen);
    EXPECT_FALSE(plan.hasCamera);
    EXPECT_TRUE(plan.steps.empty());
}

TEST_F(ScenePlanTest, EachOutlinedObjectsMaskAndFillShareAStencilBitOfTheirOwn) {
    load(object("Planet", {0, 0, 10}, "Sphere", R"("Materials/Wall")", "") + "," +
         R"({"name": "Ring", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "Torus"},
             {"type": "MeshRenderer", "materials": ["Materials/Wall"]}]},)" +
         object("Moon", {2, 0, 12}, "Sphere", R"("Materials/Wall")", ""));
    // The planet's outline covers two renderers with one material pair; the moon has a pair of its own.
    MaterialLibrary& library = MaterialLibrary::of(world.engine());
    // Each call copies the library's materials, so an outline is known by its material pointers.
    // Using the loaded ones directly would make the planet and the moon share one pair.
    auto pair = [&] {
        return std::pair{std::make_shared<Material>(*library.load("Materials/OutlineMask")),
                         std::make_shared<Material>(*library.load("Materials/OutlineFill"))};
    };
    const auto planet = pair();
    const auto moon = pair();
    for (const auto& [name, outline] :
         {std::pair{"Planet", planet}, std::pair{"Ring", planet}, std::pair{"Moon", moon}}) {
        // The pair goes after the wall material, so both passes redraw the mesh that the wall
        // material has already drawn.
        auto& materials = world.scene().findObject(name)->getComponent<Renderer>()->materials;
        materials.push_back(outline.first);
        materials.push_back(outline.second);
    }

    // Collects the groups seen for each material. Planet and ring are different meshes and so
    // separate batches, and a set of one shows that they agree. The pointers stay valid after the
    // temporary plan is gone, because the pairs above own the outline materials.
    std::map<const Material*, std::set<int>> groups;
    for (const MeshBatch& batch : batches(planScene(world.engine(), kScreen))) {
        groups[batch.material].insert(batch.outlineGroup);
    }
    ASSERT_EQ(groups[planet.first.get()].size(), 1u) << "one bit for every renderer of the planet's outline";
    EXPECT_EQ(groups[planet.first.get()], groups[planet.second.get()]) << "a fill tests the bit its mask set";
    EXPECT_EQ(groups[moon.first.get()], groups[moon.second.get()]);
    EXPECT_NE(groups[planet.first.get()], groups[moon.first.get()])
        << "so the moon's outline is not kept off the planet";
}

// The expected steps are the far planet, its rings, the near sphere and the floor in either order,
// then the blended cube. Both spheres share mesh and material, so merging across layers would
// leave four steps instead of five.
TEST_F(ScenePlanTest, SceneryComesFirstInItsOwnOrderAndNeverSharesABatchWithTheTrack) {
    // The same mesh and material on and off the scenery layer: far bodies must still draw as the backdrop.
    load(object("Near", {0, 0, 10}, "Sphere", R"("Materials/Mars")") + "," +
         object("FarPlanet", {0, 0, 400}, "Sphere", R"("Materials/Mars")", R"(, "layer": "Scenery")") + "," +
         object("FarRings", {0, 0, 400}, "Rings", R"("Materials/SaturnRings")", R"(, "layer": "Scenery")") +
         "," + object("Glass", {0, -3, 10}, "Cube", R"("Materials/TrackFloor")") + "," +
         object("Cable", {1, 0, 10}, "Cube", R"({"shader": "Transparent", "color": [1, 1, 1, 0.5]})"));

    const ScenePlan plan = planScene(world.engine(), kScreen);
    ASSERT_EQ(plan.steps.size(), 5u);
    EXPECT_EQ(plan.backdropSteps, 2u);
    EXPECT_EQ(plan.firstBackdropBlendedStep, 1u) << "the far planet, then its rings";
    // Counted from the start of the whole list, backdrop included: 2 backdrop steps and 2 opaque
    // ones put the first blended step at 4.
    EXPECT_EQ(plan.firstBlendedStep, 4u) << "the near sphere and the glass floor, then the blended cube";
    const std::vector<MeshBatch> found = batches(plan);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].material->name(), "Mars");
    EXPECT_NEAR(translation(plan.instances[found[0].firstInstance]).z, 400.0f, 1e-3f);
    EXPECT_EQ(found[1].material->name(), "SaturnRings");
    // After the two backdrop steps everything stands at depth 10. A far body at 400 would fail the
    // limit, and a batch joined across layers would fail the count.
    for (std::size_t i = 2; i < found.size(); ++i) {
        EXPECT_LT(translation(plan.instances[found[i].firstInstance]).z, 100.0f) << "step " << i;
        EXPECT_EQ(found[i].instanceCount, 1u) << "step " << i;
    }
}

} // namespace
} // namespace orbit::client
