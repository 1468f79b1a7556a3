/*
 * Loads JSON scenes and checks what the rendering components hold afterwards: which meshes and
 * materials are shared, which renderers are registered for drawing, how bad values are reported
 * and what the state dump prints. Sharing is tested by comparing pointers, both between objects
 * and against the engine's mesh and material libraries. Tests that need a hierarchy start from
 * kRocketScene, while the line tests load a single cable on demand through line(). Scene changes
 * are made through the components or the scene, and the same objects are then read back.
 */
#include "MediaFixture.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

using json = nlohmann::json;

// Rocket lists a material in each accepted form: a path, an inline description and null. Booster
// repeats its mesh and first path so that sharing can be checked. Flag starts inactive and uses a
// skinned renderer without a MeshFilter. Coin is a template, so it enters the scene through
// instantiate().
constexpr const char* kRocketScene = R"({
  "objects": [
    { "name": "Rocket", "components": [
        { "type": "MeshFilter", "mesh": "Cone" },
        { "type": "MeshRenderer", "materials": [
            "Materials/RocketBody",
            { "shader": "Lit", "color": [1, 0, 0], "emission": [0.2, 0, 0] },
            null ] } ],
      "children": [
        { "name": "Booster", "components": [
            { "type": "MeshFilter", "mesh": "Cone" },
            { "type": "MeshRenderer", "materials": ["Materials/RocketBody"] } ] },
        { "name": "Flag", "active": false, "components": [
            { "type": "SkinnedMeshRenderer", "mesh": "Quad", "materials": ["Materials/Unlit"] } ] } ] }
  ],
  "templates": [
    { "name": "Coin", "components": [
        { "type": "MeshFilter", "mesh": "Cylinder" },
        { "type": "MeshRenderer", "materials": ["Materials/Coin"] } ] }
  ]
})";

class SceneMediaTest : public test::MediaFixture {};

TEST_F(SceneMediaTest, RenderersTakeMaterialsByPathInlineOrNone) {
    loadScene(kRocketScene);
    auto& renderer = component<MeshRenderer>("Rocket");
    // The checks below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(renderer.materials.size(), 3u);
    EXPECT_EQ(renderer.material(), MaterialLibrary::of(engine()).load("Materials/RocketBody"));
    EXPECT_EQ(renderer.materials[1]->shader(), "Lit");
    // A colour given as three numbers gets an alpha of 1. The same holds for the emission below.
    EXPECT_EQ(renderer.materials[1]->getColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(renderer.materials[1]->getColor("_EmissionColor"), Color(0.2f, 0, 0, 1));
    // A null entry keeps its place in the list instead of being dropped, so materials after it
    // would keep their index.
    EXPECT_EQ(renderer.materials[2], nullptr);

    // Objects naming the same path or mesh share one material and one mesh.
    auto& booster = component<MeshRenderer>("Rocket/Booster");
    EXPECT_EQ(booster.material(), renderer.material());
    EXPECT_EQ(booster.drawnMesh(), renderer.drawnMesh());
    EXPECT_EQ(renderer.drawnMesh(), MeshLibrary::of(engine()).find("Cone"));
}

TEST_F(SceneMediaTest, AChangeToASharedMeshShowsOnEveryObjectDrawingIt) {
    loadScene(kRocketScene);
    const std::shared_ptr<Mesh> mesh = component<MeshFilter>("Rocket").sharedMesh();
    const int before = mesh->subMeshCount();
    mesh->setSubMeshCount(before + 1);
    // Sub-mesh indexes start at 0, so the old count is the index of the new last sub-mesh. The
    // count must be raised first for that index to exist.
    mesh->setTriangles(mesh->allTriangles(), before);
    EXPECT_EQ(component<MeshFilter>("Rocket/Booster").sharedMesh()->subMeshCount(), before + 1);
}

TEST_F(SceneMediaTest, TemplateCopiesShareMeshAndMaterialsAndCanSwapTheirOwnList) {
    loadScene(kRocketScene);
    GameObject* coin = scene().findTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    GameObject& a = scene().instantiate(*coin, {0, 0, 5}, Quaternion::Identity());
    GameObject& b = scene().instantiate(*coin, {0, 0, 9}, Quaternion::Identity());
    auto* first = a.getComponent<MeshRenderer>();
    auto* second = b.getComponent<MeshRenderer>();
    // These compare pointers: instantiating copies the components but not the mesh or the material
    // they refer to.
    EXPECT_EQ(first->drawnMesh(), second->drawnMesh());
    EXPECT_EQ(first->material(), second->material());

    // Each renderer owns its list, though the entries point to shared materials. Adding an entry
    // here therefore leaves the other coin with its single one.
    first->materials.push_back(std::make_shared<Material>("OutlineFill"));
    EXPECT_EQ(first->materials.size(), 2u);
    EXPECT_EQ(second->materials.size(), 1u);
}

TEST_F(SceneMediaTest, SkinnedRenderersHoldTheirOwnMesh) {
    loadScene(kRocketScene);
    // Flag is inactive, yet a lookup by path still finds it.
    GameObject* flag = scene().findObject("Rocket/Flag");
    ASSERT_NE(flag, nullptr);
    auto* skinned = flag->getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->sharedMesh(), MeshLibrary::of(engine()).find("Quad"));
    EXPECT_EQ(skinned->drawnMesh(), skinned->sharedMesh());
    EXPECT_EQ(skinned->material()->name(), "Unlit");
}

TEST_F(SceneMediaTest, TheRegistryListsWhatIsActiveAndEnabled) {
    loadScene(kRocketScene);
    RenderRegistry* registry = RenderRegistry::find(engine());
    ASSERT_NE(registry, nullptr);
    // Asking for the base type Renderer finds mesh and skinned renderers alike, and the registry
    // is searched for that very pointer. The path must name an existing object, because the result
    // is used directly.
    auto listed = [&](std::string_view path) {
        GameObject* object = scene().findObject(path);
        Renderer* renderer = object->getComponent<Renderer>();
        const auto& items = registry->renderers().items();
        return std::find(items.begin(), items.end(), renderer) != items.end();
    };
    EXPECT_TRUE(listed("Rocket"));
    EXPECT_TRUE(listed("Rocket/Booster"));
    EXPECT_FALSE(listed("Rocket/Flag")) << "inactive objects are not drawn";

    // Activating an object and disabling a component both change the list at once, with no frame
    // in between.
    scene().findObject("Rocket/Flag")->setActive(true);
    component<MeshRenderer>("Rocket/Booster").setEnabled(false);
    EXPECT_TRUE(listed("Rocket/Flag"));
    EXPECT_FALSE(listed("Rocket/Booster"));

    // Flag is listed by now and is a child of Rocket, so an empty list also shows that children go
    // with their parent. The list is read after one more frame.
    scene().destroy(*scene().findObject("Rocket"));
    world.frames(1);
    EXPECT_TRUE(registry->renderers().items().empty());
}

TEST(Renderer, MaterialsPastTheLastSubMeshDrawTheLastSubMesh) {
    struct Case {
        int material, subMeshes, drawn;
    };
    // An index past the end is clamped: material 4 of 3 sub-meshes draws sub-mesh 2. The result is
    // -1, meaning nothing to draw, for a mesh without sub-meshes or a negative material index.
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 3, 2}, {4, 3, 2}, {0, 0, -1}, {-1, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Renderer::subMeshForMaterial(c.material, c.subMeshes), c.drawn)
            << "material " << c.material << " of a mesh with " << c.subMeshes << " sub-meshes";
    }
}

TEST_F(SceneMediaTest, BadMediaValuesAreLoadErrorsThatKeepTheCurrentScene) {
    loadScene(kRocketScene);
    struct Case {
        const char* component;
        // Matched as a substring, so it needs to hold just the part of the message that is
        // specific to the case.
        const char* fragment;
    };
    // The cases cover unknown names and values of the wrong JSON type. For lists the message gives
    // the position of the bad entry, counting null entries too: the unknown shader after a null is
    // reported at [1].
    const Case cases[] = {
        {R"({"type": "MeshFilter", "mesh": "Rokcet"})",
         "component 'MeshFilter' field 'mesh': unknown mesh 'Rokcet'"},
        {R"({"type": "MeshFilter", "mesh": 3})", "field 'mesh': must be a mesh name"},
        {R"({"type": "MeshRenderer", "materials": ["Materials/Nope"]})",
         "field 'materials' [0]: material 'Materials/Nope'"},
        {R"({"type": "MeshRenderer", "materials": [null, {"shader": "Glass"}]})",
         "field 'materials' [1]: inline material: unknown shader 'Glass'"},
        {R"({"type": "MeshRenderer", "materials": "Materials/Wall"})", "field 'materials': must be a list"},
        {R"({"type": "TextMesh", "anchor": "Centre"})", "field 'anchor': must be an anchor name"},
        {R"({"type": "LineRenderer", "material": 7})", "field 'material': must be a material path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const std::string error = loadError(std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                                            c.component + "]}]}");
        EXPECT_NE(error.find("object 'Thing'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // Rocket was loaded once, before the loop, so it must survive every failed load up to this
        // one.
        EXPECT_NE(scene().findObject("Rocket"), nullptr) << "the scene in play must keep running";
    }
}

TEST_F(SceneMediaTest, TheStateDumpShowsMeshesMaterialsLinePointsAndText) {
    loadScene(R"({"objects": [
      { "name": "Planet", "components": [
          { "type": "MeshFilter", "mesh": "Sphere" },
          { "type": "MeshRenderer", "materials": ["Materials/Planet"] } ] },
      { "name": "Cable", "components": [ { "type": "LineRenderer", "startWidth": 0.35 } ] },
      { "name": "Score", "components": [
          { "type": "TextMesh", "text": "12", "anchor": "MiddleCenter", "color": "#FFCC00" } ] } ]})");
    auto& line = component<LineRenderer>("Cable");
    // The count has to come before the points, since an index must lie below it. Point 0 is left
    // unset and shows up in the dump as zeros.
    line.setPositionCount(2);
    line.setPosition(1, {0, 2, 8});

    HeadlessRunner runner(engine());
    const json dump = json::parse(runner.dump());
    // Finds the dumped fields of one component by object path and type. Without a match it returns
    // null JSON, so the comparison fails with a readable message instead of an exception.
    auto fields = [&](std::string_view path, std::string_view type) {
        for (const json& object : dump["objects"]) {
            if (object["path"] == path) {
                for (const json& c : object["components"]) {
                    if (c["type"] == type) {
                        return c["fields"];
                    }
                }
            }
        }
        return json();
    };
    EXPECT_EQ(fields("Planet", "MeshFilter")["mesh"], "Sphere");
    EXPECT_EQ(fields("Planet", "MeshRenderer")["materials"][0]["name"], "Planet");
    EXPECT_EQ(fields("Cable", "LineRenderer")["positions"], json::parse("[[0, 0, 0], [0, 2, 8]]"));
    EXPECT_EQ(fields("Score", "TextMesh")["anchor"], "MiddleCenter");
    EXPECT_EQ(fields("Score", "TextMesh")["text"], "12");
}

class LineRendererTest : public test::MediaFixture {
protected:
    // Loads the scene on the first call and reuses it later, so that a further call does not
    // replace the scene under a reference already held.
    LineRenderer& line() {
        if (scene().findObject("Cable") == nullptr) {
            loadScene(R"({"objects": [{ "name": "Cable", "components": [{ "type": "LineRenderer" }] }]})");
        }
        return component<LineRenderer>("Cable");
    }
};

TEST_F(LineRendererTest, PointsAreSetByIndexWithinTheCount) {
    LineRenderer& cable = line();
    EXPECT_EQ(cable.positionCount(), 0);
    cable.setPositionCount(2);
    cable.setPosition(0, {1, 2, 3});
    cable.setPosition(1, {4, 5, 6});
    EXPECT_EQ(cable.getPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(cable.getPosition(1), Vector3(4, 5, 6));

    cable.setPositionCount(3); // growing keeps the points there are
    EXPECT_EQ(cable.getPosition(1), Vector3(4, 5, 6));
    // Points added by growing start at zero.
    EXPECT_EQ(cable.getPosition(2), Vector3::Zero());
    cable.setPositionCount(0); // the cable released
    EXPECT_TRUE(cable.positions.empty());
}

TEST_F(LineRendererTest, IndexesOutsideTheLineAreLoggedAndChangeNothing) {
    LineRenderer& cable = line();
    cable.setPositionCount(2);
    cable.setPosition(1, {4, 5, 6});
    // One index below the range, the first one past the end (equal to the count) and one far
    // outside.
    for (const int bad : {-1, 2, 99}) {
        SCOPED_TRACE(bad);
        // Cleared on each pass so that the message found below comes from this index.
        engine().log().clear();
        cable.setPosition(bad, {9, 9, 9});
        EXPECT_EQ(cable.getPosition(bad), Vector3::Zero());
        EXPECT_TRUE(logHas(LogLevel::Error, "position index " + std::to_string(bad) + " is out of range"));
        EXPECT_EQ(cable.positions, (std::vector<Vector3>{{0, 0, 0}, {4, 5, 6}}));
    }
    // A negative count empties the line, which held two points, rather than leaving it as it was.
    cable.setPositionCount(-3);
    EXPECT_EQ(cable.positionCount(), 0);
    EXPECT_TRUE(logHas(LogLevel::Error, "position count -3 is negative"));
}

} // namespace
} // namespace orbit
