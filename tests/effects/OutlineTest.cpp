// The outline components on small scenes: what they do to meshes (smooth normals in channel 3, the
// combined sub-mesh, once per mesh and class, baked normals), to renderers' material lists and to their
// two materials, and the player's switch.

#include "effects/Outline.h"

#include "EffectsFixture.h"
#include "effects/OutlineGeneral.h"
#include "effects/OutlineMeshes.h"
#include "platform/PreferenceStore.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "state/PrefKeys.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace orbit::test {
namespace {

// Builds the JSON of one object with a mesh, `materials` Lit materials and an outline. The outline
// is pasted in as raw JSON, so callers can give it any type and fields. An object made inactive
// lets a test choose when its outline wakes. Names are not escaped and must contain no quotes.
std::string outlinedObject(const std::string& name, const std::string& mesh, int materials,
                           const std::string& outline = R"({"type": "OutlineGeneral"})", bool active = true) {
    std::string list;
    for (int i = 0; i < materials; ++i) {
        list += std::string(i > 0 ? ", " : "") + R"({"shader": "Lit"})";
    }
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "MeshFilter", "mesh": ")" + mesh +
           R"("}, {"type": "MeshRenderer", "materials": [)" + list + "]}, " + outline + "]}";
}

// Joins the objects with commas between them only; an empty list still gives a valid scene with no
// objects.
std::string sceneOf(const std::vector<std::string>& objects) {
    std::string out = R"({"objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        out += (i > 0 ? ", " : "") + objects[i];
    }
    return out + "]}";
}

void expectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// The three lists run in parallel, one entry per vertex, and must have the same length.
struct SmoothCase {
    const char* name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector3> expected;
};

TEST(SmoothNormals, AverageOnlyVerticesAtExactlyTheSamePosition) {
    // The corner case adds (1, 0, 0) and (0, 1, 0) to (1, 1, 0), whose length is the square root
    // of 2, so each part becomes about 0.7071.
    const float r = 1.0f / std::sqrt(2.0f);
    // The very next float after 1, so any tolerance in comparing positions would merge the two
    // vertices of the last case. For the opposite normals the sum is zero and has to stay zero
    // instead of being divided by its length.
    const float justAbove = std::nextafter(1.0f, 2.0f);
    const SmoothCase cases[] = {
        {"distinct positions keep their normals",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
         {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},
        {"opposite normals at one position cancel to zero",
         {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
         {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}},
         {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"a corner's normals are averaged and normalised, for every vertex there",
         {{1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
         {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
         {{r, r, 0}, {0, 0, -1}, {r, r, 0}}},
        {"positions a rounding step apart are not merged",
         {{1, 0, 0}, {justAbove, 0, 0}},
         {{1, 0, 0}, {0, 1, 0}},
         {{1, 0, 0}, {0, 1, 0}}},
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        mesh.setVertices(c.positions);
        mesh.setNormals(c.normals);
        const std::vector<Vector3> smooth = computeSmoothNormals(mesh);
        // A hard stop, because the loop below indexes the expected list by the result's size.
        ASSERT_EQ(smooth.size(), c.expected.size());
        for (std::size_t i = 0; i < smooth.size(); ++i) {
            expectNear(smooth[i], c.expected[i], "vertex " + std::to_string(i));
        }
    }
}

// Meshes added by a test stay reachable through the pointer it keeps, so it can load a scene and
// then read what the outline did to the mesh.
class OutlineScene : public EffectsFixture, public ::testing::Test {
protected:
    // Looks for the base class, so it finds whichever kind of renderer the object has.
    Renderer& rendererOf(const std::string& path) {
        return *scene().findObject(path)->getComponent<Renderer>();
    }
    template <typename T> T& outlineOf(const std::string& path) {
        return *scene().findObject(path)->getComponent<T>();
    }
};

TEST_F(OutlineScene, PreparingWritesSmoothNormalsAndCombinesSubmeshesWhereTheRendererHasTheMaterials) {
    struct Case {
        int subMeshes;
        int materials;
        int expectedSubMeshes;
    };
    // One sub-mesh needs no combining; three with three materials gain a fourth; three with two
    // materials stay as they are. Only the renderer's own materials count: with the outline's two
    // added, the last case would have 4 for 3 sub-meshes.
    const Case cases[] = {{1, 3, 1}, {3, 3, 4}, {3, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subMeshes) + " sub-meshes, " + std::to_string(c.materials) +
                     " materials");
        // Each case gets a mesh of its own, since preparing one changes it for good.
        const std::string name = "Parts" + std::to_string(c.subMeshes) + "x" + std::to_string(c.materials);
        const std::shared_ptr<Mesh> mesh = addMesh(name, meshWithSubmeshes(c.subMeshes));
        // Copied before the load, because the sub-mesh added during it repeats these same indices.
        const std::vector<int> everyTriangle = mesh->allTriangles();
        load(name, sceneOf({outlinedObject("Ship", name, c.materials)}));

        ASSERT_EQ(mesh->subMeshCount(), c.expectedSubMeshes);
        // The combined sub-mesh goes at the end, so its index is the old count: 3 when there were
        // three.
        if (c.expectedSubMeshes > c.subMeshes) {
            EXPECT_EQ(mesh->triangles(c.subMeshes), everyTriangle);
        }
        const Mesh::UVChannel& channel = mesh->uv(kOutlineNormalChannel);
        EXPECT_EQ(channel.dimension, 3);
        EXPECT_EQ(channel.values, computeSmoothNormals(*mesh));
    }
}

TEST_F(OutlineScene, AMeshNotMadeYetIsPreparedOnceItIsMade) {
    // Counts runs of the builder, which holds this variable by reference and so must run before
    // the test ends.
    int builds = 0;
    const std::shared_ptr<Mesh> mesh = addMesh("Later", Mesh::deferred("Later", [&builds] {
                                                   ++builds;
                                                   return meshWithSubmeshes(3);
                                               }));
    load("Later", sceneOf({outlinedObject("Ship", "Later", 3)}));
    // This has to be checked before anything below reads the mesh, because the first read is what
    // builds it. The outline's preparation waits and is applied to the finished geometry.
    EXPECT_EQ(builds, 0) << "an outline alone makes no geometry: the headless runner never draws";

    EXPECT_EQ(mesh->subMeshCount(), 4) << "the sub-meshes combined";
    EXPECT_EQ(mesh->uv(kOutlineNormalChannel).values, computeSmoothNormals(*mesh));
    EXPECT_EQ(builds, 1);
}

TEST_F(OutlineScene, AMeshIsPreparedOncePerClassHoweverManyObjectsShareIt) {
    const std::shared_ptr<Mesh> mesh = addMesh("Shared", meshWithSubmeshes(1));
    // Only the first object is active, so it alone prepares the mesh during the load; the other
    // two wait until the test wakes them.
    load("Shared", sceneOf({outlinedObject("First", "Shared", 1),
                            outlinedObject("SameClass", "Shared", 1, R"({"type": "OutlineGeneral"})", false),
                            outlinedObject("OtherClass", "Shared", 1, R"({"type": "Outline"})", false)}));
    // The mesh's normals are all (0, 0, -1), so computing can never give (0, 0, 9). If the marker
    // is still there, nobody has prepared the mesh again; if it is gone, someone has.
    const std::vector<Vector3> marker(4, Vector3{0, 0, 9});
    mesh->setUVs(kOutlineNormalChannel, marker);

    scene().findObject("SameClass")->setActive(true);
    EXPECT_EQ(mesh->uv(kOutlineNormalChannel).values, marker)
        << "a second OutlineGeneral leaves the mesh alone";

    scene().findObject("OtherClass")->setActive(true);
    EXPECT_EQ(mesh->uv(kOutlineNormalChannel).values, computeSmoothNormals(*mesh))
        << "Outline keeps a registry of its own";
}

TEST_F(OutlineScene, StoredNormalsAreUsedInsteadOfComputedOnes) {
    const std::shared_ptr<Mesh> mesh = addMesh("Baked", meshWithSubmeshes(1));
    // The stored vectors have length 7, which no normalised result can have, so finding them in
    // the channel proves where they came from. There is one per vertex, four in all, and bakeKeys
    // and bakeValues match by index.
    const std::string outline =
        R"({"type": "OutlineGeneral", "precomputeOutline": true, "bakeKeys": ["Baked"],
            "bakeValues": [{"data": [[0, 0, 7], [0, 0, 7], [0, 0, 7], [0, 0, 7]]}]})";
    load("Baked", sceneOf({outlinedObject("Ship", "Baked", 1, outline)}));
    EXPECT_EQ(mesh->uv(kOutlineNormalChannel).values, std::vector<Vector3>(4, Vector3{0, 0, 7}));
}

TEST_F(OutlineScene, TheEditorStepBakesEveryMeshBelowOnceAndClearsWhenNotPrecomputing) {
    const std::shared_ptr<Mesh> mesh = addMesh("Bakeable", meshWithSubmeshes(1));
    // The ship has no mesh itself: two children share one and the third has the cube, so three
    // mesh filters should give two baked entries.
    load("Bakeable",
         R"({"objects": [{"name": "Ship", "components": [{"type": "OutlineGeneral"}], "children": [
        {"name": "A", "components": [{"type": "MeshFilter", "mesh": "Bakeable"}, {"type": "MeshRenderer"}]},
        {"name": "B", "components": [{"type": "MeshFilter", "mesh": "Bakeable"}, {"type": "MeshRenderer"}]},
        {"name": "C", "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer"}]}]}]})");
    auto& outline = outlineOf<OutlineGeneral>("Ship");
    outline.precomputeOutline = true;
    // Called directly, since it is the editor's step and running the scene would not show its
    // effect alone.
    outline.EditorChanged();
    ASSERT_EQ(outline.bakeKeys.size(), 2u) << "the shared mesh once, and the cube";
    EXPECT_EQ(outline.bakeKeys[0], mesh);
    EXPECT_EQ(outline.bakeValues[0].data, computeSmoothNormals(*mesh));
    EXPECT_TRUE(outline.needsUpdate);

    outline.precomputeOutline = false;
    // Both lists are emptied together, which keeps keys and values paired.
    outline.EditorChanged();
    EXPECT_TRUE(outline.bakeKeys.empty());
    EXPECT_TRUE(outline.bakeValues.empty());
}

TEST_F(OutlineScene, SkinnedMeshesGetZeroVectorsAndInactiveChildrenAreLeftOut) {
    const std::shared_ptr<Mesh> skinned = addMesh("Skin", meshWithSubmeshes(1));
    const std::shared_ptr<Mesh> hidden = addMesh("HiddenPart", meshWithSubmeshes(1));
    load("Skin", R"({"objects": [{"name": "Ship", "components": [{"type": "OutlineGeneral"}], "children": [
        {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "Skin"}]},
        {"name": "Off", "active": false, "components": [
            {"type": "MeshFilter", "mesh": "HiddenPart"}, {"type": "MeshRenderer"}]}]}]})");
    const Mesh::UVChannel& channel = skinned->uv(kOutlineNormalChannel);
    // Two dimensions and zero vectors mark the skinned path, where a plain mesh gets three
    // dimensions and smooth normals. The hidden child's channel has dimension 0, so it was never
    // written.
    EXPECT_EQ(channel.dimension, 2);
    EXPECT_EQ(channel.values, std::vector<Vector3>(4, Vector3::Zero()));
    EXPECT_EQ(hidden->uv(kOutlineNormalChannel).dimension, 0);
    const auto& outline = outlineOf<OutlineGeneral>("Ship");
    ASSERT_EQ(outline.renderers.size(), 1u);
    EXPECT_EQ(outline.renderers[0].get(), scene().findObject("Ship/Body")->getComponent<Renderer>());
}

TEST_F(OutlineScene, EachEnableAppendsOneMaskAndOneFillAndEachDisableTakesThemAway) {
    load("Toggle", sceneOf({outlinedObject("Ship", "Cube", 2)}));
    Renderer& renderer = rendererOf("Ship");
    auto& outline = outlineOf<OutlineGeneral>("Ship");
    // Loading already enabled the outline, so the list holds the two own materials and then the
    // outline's two. Cutting off the last two gives the list that every disable must restore.
    const auto own =
        std::vector<std::shared_ptr<Material>>(renderer.materials.begin(), renderer.materials.end() - 2);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(outline.outlineMaskMaterial->name(), "OutlineMask (Instance)");
    EXPECT_EQ(outline.outlineFillMaterial->name(), "OutlineFill (Instance)");

    outline.setEnabled(false);
    EXPECT_EQ(renderer.materials, own);
    // Switching on, off and on again must end with one pair and not several, in the order mask and
    // then fill.
    outline.setEnabled(true);
    outline.setEnabled(false);
    outline.setEnabled(true);
    std::vector<std::shared_ptr<Material>> expected = own;
    expected.push_back(outline.outlineMaskMaterial);
    expected.push_back(outline.outlineFillMaterial);
    EXPECT_EQ(renderer.materials, expected);
}

TEST_F(OutlineScene, ModesSetTheDepthTestsAndWidthOfTheMaterials) {
    struct Case {
        int mode;
        std::optional<float> maskZTest; ///< nothing: left as the resource has it
        std::optional<float> fillZTest;
        std::optional<float> width;
    };
    // Mode 4 is the one that writes a width of 0 in spite of the configured 5. Mode 7 matches none
    // of the modes, so the depth tests and the width must keep the values set below.
    const Case cases[] = {
        {0, 8, 8, 5}, {1, 8, 4, 5}, {2, 8, 5, 5}, {3, 4, 8, 5}, {4, 4, 5, 0}, {7, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        const std::string outline = R"({"type": "OutlineGeneral", "outlineMode": )" + std::to_string(c.mode) +
                                    R"(, "outlineWidth": 5, "outlineColor": [0.2, 0.4, 0.6, 1]})";
        load("Mode" + std::to_string(c.mode), sceneOf({outlinedObject("Ship", "Cube", 1, outline)}));
        auto& component = outlineOf<OutlineGeneral>("Ship");
        // Resource values that no mode writes, to tell an untouched property from a written one.
        component.outlineMaskMaterial->setFloat("_ZTest", -1);
        component.outlineFillMaterial->setFloat("_ZTest", -1);
        component.outlineFillMaterial->setFloat("_OutlineWidth", -1);
        // The update is still pending after the load, so this one frame writes the properties over
        // the -1 values.
        frames(1);
        const Material& mask = *component.outlineMaskMaterial;
        const Material& fill = *component.outlineFillMaterial;
        // The colour is written in every case, even for the unknown mode 7.
        EXPECT_EQ(fill.getColor("_OutlineColor").b, 0.6f);
        // An empty expectation falls back to -1, the value set before the frame, and so means that
        // the property was not touched.
        EXPECT_EQ(mask.getFloat("_ZTest"), c.maskZTest.value_or(-1));
        EXPECT_EQ(fill.getFloat("_ZTest"), c.fillZTest.value_or(-1));
        EXPECT_EQ(fill.getFloat("_OutlineWidth"), c.width.value_or(-1));
        EXPECT_FALSE(mask.hasProperty("_OutlineColor")) << "the mask takes only its depth test";
        EXPECT_FALSE(component.needsUpdate);
    }
}

TEST_F(OutlineScene, PropertyWritesLandInTheNextFrameAndSilhouetteOnlyKeepsWidthZero) {
    load("Props", sceneOf({outlinedObject("Ship", "Cube", 1)}));
    auto& outline = outlineOf<OutlineGeneral>("Ship");
    // Uses up the update pending from the load, so that what follows comes from the setters alone.
    frames(1);
    outline.SetOutlineWidth(9);
    // The scene gives no width, so 2 is the component's default; the setter has stored 9 but the
    // material does not have it yet.
    EXPECT_EQ(outline.outlineFillMaterial->getFloat("_OutlineWidth"), 2) << "not before the next frame";
    frames(1);
    EXPECT_EQ(outline.outlineFillMaterial->getFloat("_OutlineWidth"), 9);

    outline.SetOutlineMode(OutlineGeneral::Mode::SilhouetteOnly);
    frames(1);
    // A new width also triggers an update, and that update must not bring the outline back: the
    // mode decides, and 12 stays out of the material.
    outline.SetOutlineWidth(12);
    frames(1);
    EXPECT_EQ(outline.outlineFillMaterial->getFloat("_OutlineWidth"), 0);
}

TEST_F(OutlineScene, TheMaterialCopiesGoWithTheComponent) {
    load("Gone", sceneOf({outlinedObject("Ship", "Cube", 1)}));
    auto& outline = outlineOf<OutlineGeneral>("Ship");
    // Weak pointers watch the copies without keeping them alive. They expire only when the
    // component and the renderer's list have both let go.
    const std::weak_ptr<Material> mask = outline.outlineMaskMaterial;
    const std::weak_ptr<Material> fill = outline.outlineFillMaterial;
    scene().destroy(*scene().findObject("Ship"));
    // Gives the scene a frame to finish the destruction. The outline reference above must not be
    // used from here on.
    frames(1);
    EXPECT_TRUE(mask.expired());
    EXPECT_TRUE(fill.expired());
}

// All cases share one engine, so a stored value carries over to the next scene until it is
// overwritten.
TEST_F(OutlineScene, TheSettingSwitchesOutlineOffOnlyAtExactlyOneAndOnlyOneWay) {
    struct Case {
        std::optional<float> setting;
        bool staysOn;
    };
    // The missing key comes first, while the store is still empty.
    const Case cases[] = {{std::nullopt, true}, {0.0f, true}, {0.5f, true}, {1.0f, false}};
    int sceneNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : std::string("missing"));
        if (c.setting) {
            // Stored before the scene loads, so the outline finds it from its first frame. The 0.5
            // case rules out a test for merely not being zero.
            engine().prefs().setFloat(keys::kOutlineSetting, *c.setting);
        }
        load("Switch" + std::to_string(sceneNumber++),
             sceneOf({outlinedObject("Ship", "Cube", 1, R"({"type": "Outline", "outlineWidth": 6})")}));
        auto& outline = outlineOf<Outline>("Ship");
        frames(1);
        EXPECT_EQ(outline.enabled(), c.staysOn);
        // One own material plus mask and fill makes 3; switching off takes the pair away and
        // leaves 1.
        EXPECT_EQ(rendererOf("Ship").materials.size(), c.staysOn ? 3u : 1u);
        EXPECT_EQ(outline.outlineFillMaterial->getFloat("_OutlineWidth"), 6) << "written in that frame too";
        if (!c.staysOn) {
            // Puts the setting back and allows two frames, enough for an outline that kept
            // following the setting to come on again.
            engine().prefs().setFloat(keys::kOutlineSetting, 0);
            frames(2);
            EXPECT_FALSE(outline.enabled()) << "turning outlines on again waits for the next scene";
        }
    }
}

} // namespace
} // namespace orbit::test
