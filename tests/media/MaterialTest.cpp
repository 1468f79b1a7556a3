/*
 * Checks how a Material stores properties and reads its JSON form, and how MaterialLibrary turns
 * resource paths into shared materials. The library tests run on a throwaway data folder holding a
 * copy of the shipped materials. They write extra files under "resources/" and load them by a path
 * without that folder or the ".json" ending. Table-driven tests clear the log before each load, so
 * a line from an earlier case cannot satisfy a later check. The last test reads the game's own
 * data folder instead and tries every material path it finds there.
 */
#include "MediaFixture.h"
#include "platform/render/MaterialLibrary.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace orbit {
namespace {

using json = nlohmann::json;

TEST(Material, PropertiesAreKeptByNameAndKind) {
    Material material("OutlineFill");
    material.setFloat("_OutlineWidth", 2);
    material.setColor("_OutlineColor", Color(1, 0, 0, 1));

    EXPECT_EQ(material.getFloat("_OutlineWidth"), 2.0f);
    EXPECT_EQ(material.getColor("_OutlineColor"), Color(1, 0, 0, 1));
    EXPECT_TRUE(material.hasProperty("_OutlineWidth"));
    EXPECT_TRUE(material.hasProperty("_OutlineColor"));
    // A missing property reads as 0 or Color::Clear() instead of failing, so hasProperty is what
    // tells "absent" from "set to zero".
    EXPECT_FALSE(material.hasProperty("_ZTest"));
    EXPECT_EQ(material.getFloat("_ZTest"), 0.0f);
    EXPECT_EQ(material.getColor("_Missing"), Color::Clear());

    // One name holds one value: writing a colour over a float replaces it.
    material.setColor("_OutlineWidth", Color::White());
    // The old float must leave the float table as well as the lookup. Otherwise the name would
    // hold two values at once.
    EXPECT_EQ(material.getFloat("_OutlineWidth"), 0.0f);
    EXPECT_EQ(material.floats().count("_OutlineWidth"), 0u);
    EXPECT_EQ(material.getColor("_OutlineWidth"), Color::White());
}

TEST(Material, ShadersBringTheirQueueAndBlending) {
    // A material built without a shader name gets "Lit", whose queue is the geometry queue.
    EXPECT_EQ(Material().shader(), "Lit");
    EXPECT_EQ(Material("Lit").renderQueue(), Material::kGeometryQueue);
    EXPECT_FALSE(Material("Unlit").transparent());
    EXPECT_TRUE(Material("Transparent").transparent());
    // The outline passes draw after every other surface, mask before fill.
    EXPECT_GT(Material("OutlineMask").renderQueue(), Material("Transparent").renderQueue());
    // Together with the check above this fixes the order Transparent < OutlineMask < OutlineFill
    // without tying the test to queue numbers.
    EXPECT_GT(Material("OutlineFill").renderQueue(), Material("OutlineMask").renderQueue());
}

TEST(Material, ACopyIsIndependentOfItsOriginal) {
    auto shared = std::make_shared<Material>("OutlineMask");
    shared->setName("OutlineMask");
    shared->setFloat("_ZTest", 8);

    // Copies the Material itself, not the pointer. Copying the shared_ptr would leave both names
    // on one object, and the edits below would show up in the original.
    auto copy = std::make_shared<Material>(*shared);
    copy->setName("OutlineMask (Instance)");
    copy->setFloat("_ZTest", 4);
    copy->setColor("_Tint", Color::Red());
    copy->setRenderQueue(4000);

    EXPECT_EQ(shared->name(), "OutlineMask");
    EXPECT_EQ(shared->getFloat("_ZTest"), 8.0f);
    EXPECT_FALSE(shared->hasProperty("_Tint"));
    // A fresh material of the same shader supplies the expected queue, so the 4000 set on the copy
    // must not have reached the original.
    EXPECT_EQ(shared->renderQueue(), Material("OutlineMask").renderQueue());
    EXPECT_EQ(copy->getFloat("_ZTest"), 4.0f);
}

TEST(Material, JsonFormRoundTrips) {
    // Covers each way of writing a value: a colour as three numbers, as four numbers and as hex
    // text, and properties of both kinds. The queue and transparency are given explicitly, so they
    // must be read from the text.
    const json text =
        json::parse(R"({"name": "Glow", "shader": "Unlit", "renderQueue": 2500, "transparent": true,
        "color": [1, 0.5, 0], "emission": "#FF000080", "properties": {"_Glossiness": 0.25, "_Rim": [0, 0, 1, 1]}})");
    Result<Material> read = Material::fromJson(text);
    ASSERT_TRUE(read.ok()) << read.error();
    const Material& m = read.value();
    EXPECT_EQ(m.name(), "Glow");
    EXPECT_EQ(m.renderQueue(), 2500);
    EXPECT_TRUE(m.transparent());
    // The "color" key is stored as the property "_Color", and a colour of three numbers gets alpha
    // 1.
    EXPECT_EQ(m.getColor("_Color"), Color(1, 0.5f, 0, 1));
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502. "emission"
    // is stored as "_EmissionColor".
    EXPECT_NEAR(m.getColor("_EmissionColor").a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.getColor("_Rim"), Color::Blue());

    // Writes the material out and reads it back, so toJson must produce only keys and value forms
    // that fromJson accepts.
    json written;
    m.toJson(written);
    Result<Material> again = Material::fromJson(written);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value().floats(), m.floats());
    EXPECT_EQ(again.value().getColor("_Rim"), m.getColor("_Rim"));
    EXPECT_EQ(again.value().renderQueue(), 2500);
}

TEST(Material, BadJsonNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each text is well-formed JSON with one thing wrong for a material, so the error has to come
    // from Material::fromJson and not from the parser.
    const Case cases[] = {
        {R"([1, 2])", "JSON object"},
        {R"({"color": [1, 1, 1]})", "needs \"shader\""},
        {R"({"shader": "Shiny"})", "unknown shader 'Shiny'"},
        {R"({"shader": "Lit", "colour": [1, 1, 1]})", "unknown material key 'colour'"},
        {R"({"shader": "Lit", "color": [1, 1]})", "\"color\" must be a colour"},
        {R"({"shader": "Lit", "color": "red"})", "\"color\" must be a colour"},
        {R"({"shader": "Lit", "renderQueue": 2000.5})", "\"renderQueue\" must be a whole number"},
        {R"({"shader": "Lit", "transparent": 1})", "\"transparent\" must be true or false"},
        {R"({"shader": "Lit", "properties": {"_Width": true}})",
         "property '_Width' must be a number or a colour"},
        {R"({"shader": "Lit", "properties": [1]})", "\"properties\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<Material> read = Material::fromJson(json::parse(c.text));
        // Must stop the test here, because the next line asks for an error that a successful read
        // does not have.
        ASSERT_FALSE(read.ok());
        // Looks for a fragment, so the rest of the message may change as long as it still names
        // the offending key or value.
        EXPECT_NE(read.error().find(c.fragment), std::string::npos) << read.error();
    }
}

class MaterialLibraryTest : public test::MediaFixture {};

TEST_F(MaterialLibraryTest, LoadsByPathOncePerEngine) {
    MaterialLibrary& library = MaterialLibrary::of(engine());
    const std::shared_ptr<Material> fill = library.load("Materials/OutlineFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->name(), "OutlineFill");
    EXPECT_EQ(fill->shader(), "OutlineFill");
    EXPECT_TRUE(fill->hasProperty("_ZTest"));
    EXPECT_TRUE(fill->hasProperty("_OutlineWidth"));
    EXPECT_TRUE(fill->hasProperty("_OutlineColor"));
    EXPECT_TRUE(library.load("Materials/OutlineMask")->hasProperty("_ZTest"));
    // Compares pointers: a second load of the same path hands out the same shared object, so a
    // change made through one holder is seen by the others.
    EXPECT_EQ(library.load("Materials/OutlineFill"), fill);

    Engine other;
    test::addTestSystems(other);
    // Each engine has its own library, so the same path gives a different object here and edits in
    // one engine cannot leak into another.
    EXPECT_NE(MaterialLibrary::of(other).load("Materials/OutlineFill"), fill);
}

TEST_F(MaterialLibraryTest, AMaterialWithoutANameIsNamedAfterItsFile) {
    // The text has no "name" and no "transparent". The name must come from the last part of the
    // path, and the transparency from the "Particle" shader.
    world.dir().write("resources/Effects/Spark.json", R"({"shader": "Particle"})");
    const std::shared_ptr<Material> spark = MaterialLibrary::of(engine()).load("Effects/Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_TRUE(spark->transparent());
}

TEST_F(MaterialLibraryTest, BadPathsAndMissingFilesAreLoggedAndGiveNothing) {
    struct Case {
        const char* path;
        const char* fragment;
    };
    // The first path is well formed but has no file. The others are refused for their form: empty,
    // absolute, climbing out with "..", or holding an empty segment between two slashes.
    const Case cases[] = {
        {"Materials/Nothing", "Materials/Nothing.json): no such file"},
        {"", "must be a relative resource path"},
        {"/etc/passwd", "must be a relative resource path"},
        {"Materials/../../secret", "must be a relative resource path"},
        {"Materials//Wall", "must be a relative resource path"},
    };
    MaterialLibrary& library = MaterialLibrary::of(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine().log().clear();
        EXPECT_EQ(library.load(c.path), nullptr);
        EXPECT_TRUE(logHas(LogLevel::Error, c.fragment));
    }
}

TEST_F(MaterialLibraryTest, ADamagedFileGivesAPlainStandInAndALogLineNamingIt) {
    // Half of this 42-character text is 21 characters, which ends just after the opening quote of
    // "color", so the truncated case breaks off inside a string.
    const std::string good = R"({"shader": "Unlit", "color": [1, 0, 0, 1]})";
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    };
    const Case cases[] = {
        {"Empty", "", "not valid JSON"},
        {"Truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"NotAMaterial", R"({"shader": "Lit", "glow": 1})", "unknown material key 'glow'"},
        {"NoShader", "[]", "a material must be a JSON object"},
    };
    MaterialLibrary& library = MaterialLibrary::of(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file name, so the library cannot answer with a material it already
        // holds for an earlier case.
        world.dir().write(std::string("resources/Materials/") + c.name + ".json", c.text);
        engine().log().clear();
        const std::shared_ptr<Material> standIn = library.load(std::string("Materials/") + c.name);
        ASSERT_NE(standIn, nullptr);
        EXPECT_EQ(standIn->shader(), "Lit");
        EXPECT_EQ(standIn->name(), std::string(c.name) + " (stand-in)");
        EXPECT_TRUE(logHas(LogLevel::Error, std::string(c.name) + ".json): " + c.fragment));
    }
}

TEST_F(MaterialLibraryTest, ASceneWhoseMaterialFileIsDamagedStillLoads) {
    world.dir().write("resources/Materials/Hull.json", R"({"shader": "Lit", "col)");
    loadScene(R"({"objects": [{"name": "Hull", "components": [
        {"type": "MeshRenderer", "materials": ["Materials/Hull"]}]}]})");
    // "Media" is the name loadScene uses by default. A failed assertion inside that helper returns
    // from the helper alone, so this line also confirms that the scene became active.
    EXPECT_EQ(engine().scenes().activeSceneName(), "Media");
    EXPECT_TRUE(
        logHas(LogLevel::Error, "Hull.json): not valid JSON; a plain stand-in material is drawn instead"));
}

TEST_F(MaterialLibraryTest, AFileFixedAfterAFailedLoadLoads) {
    MaterialLibrary& library = MaterialLibrary::of(engine());
    // The failed load must not be remembered for the path, or the file written next would never be
    // picked up by this library.
    EXPECT_EQ(library.load("Materials/Later"), nullptr);
    world.dir().write("resources/Materials/Later.json", R"({"shader": "Unlit"})");
    EXPECT_NE(library.load("Materials/Later"), nullptr);
}

/// Every text in a JSON tree that starts with a prefix.
void collectPaths(const json& value, std::string_view prefix, std::set<std::string>& out) {
    // The set drops repeats, so a material used by many objects is tried once.
    if (value.is_string() && value.get<std::string>().starts_with(prefix)) {
        out.insert(value.get<std::string>());
    }
    // Covers arrays and objects alike. Looping over an object visits its values, so a key that
    // starts with the prefix is not collected.
    if (value.is_structured()) {
        for (const json& item : value) {
            collectPaths(item, prefix, out);
        }
    }
}

TEST(ShippedMaterials, EveryResourceFileAndEveryPathTheScenesUseLoads) {
    Engine engine; // reads the game's own data folder
    test::addTestSystems(engine);
    // The outline materials are listed by hand, so they are tried even when no file in the folder
    // and no scene mentions them.
    std::set<std::string> paths{"Materials/OutlineMask", "Materials/OutlineFill"};
    for (const auto& entry :
         std::filesystem::directory_iterator(engine.dataDir() / "resources" / "Materials")) {
        paths.insert("Materials/" + entry.path().stem().string());
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine.dataDir() / "scenes")) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            // With exceptions off, text that does not parse gives a discarded value, which is
            // neither a string nor a structure and so adds no paths.
            collectPaths(json::parse(in, nullptr, false), "Materials/", paths);
        }
    }
    for (const std::string& path : paths) {
        Result<std::shared_ptr<Material>> loaded = MaterialLibrary::of(engine).tryLoad(path);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
    }
}

} // namespace
} // namespace orbit
