/*
 * Checks mesh geometry, the storage rules of Mesh, the builder that joins parts, and the library
 * that hands meshes out by name. The geometry helpers walk the index list of all sub-meshes three
 * at a time and test winding, closedness and attributes; shapes, lathed profiles and placed parts
 * are all run through them. An ASSERT inside a helper ends that helper and not the calling test.
 * The Mesh tests cover versions, refused data and geometry built on first read. The library tests
 * tell meshes registered for the whole process from those added to one engine.
 */
#include "platform/Assert.h"
#include "platform/render/MeshLathe.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Engine.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace orbit {
namespace {

// Takes the cross product of two edges that leave the first corner, so the winding decides the
// sign. The argument i is the position of the triangle's first index in the list, not the
// triangle's number. The result is not normalised: its length is twice the area, which lets
// callers detect collapsed triangles.
Vector3 faceNormal(const Mesh& mesh, const std::vector<int>& tris, std::size_t i) {
    const Vector3 a = mesh.vertices()[static_cast<std::size_t>(tris[i])];
    const Vector3 b = mesh.vertices()[static_cast<std::size_t>(tris[i + 1])];
    const Vector3 c = mesh.vertices()[static_cast<std::size_t>(tris[i + 2])];
    return Vector3::Cross(b - a, c - a);
}

// The mean of the corners lies within the triangle, so it stands for the whole face in the facing
// check. As in faceNormal, i is the position of the first index.
Vector3 centroid(const Mesh& mesh, const std::vector<int>& tris, std::size_t i) {
    Vector3 sum;
    for (std::size_t k = 0; k < 3; ++k) {
        sum += mesh.vertices()[static_cast<std::size_t>(tris[i + k])];
    }
    return sum / 3.0f;
}

/// Every triangle is a real triangle whose winding agrees with its vertex normals, and whose front
/// faces away from `inside(point)`.
void expectFacesOutwards(const Mesh& mesh, const std::function<Vector3(Vector3)>& inside) {
    const std::vector<int> tris = mesh.allTriangles();
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 n = faceNormal(mesh, tris, i);
        // The length is twice the area, so this turns down areas up to 5e-8. It comes first
        // because a zero normal would fail the next check with a misleading message about winding.
        ASSERT_GT(n.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            // A positive dot product allows a smoothed vertex normal to lean up to 90 degrees from
            // the flat face, so round shapes pass too.
            ASSERT_GT(Vector3::Dot(n, mesh.normals()[static_cast<std::size_t>(tris[i + k])]), 0.0f)
                << "triangle " << i / 3 << " is wound against its normals";
        }
        const Vector3 c = centroid(mesh, tris, i);
        // The difference points from the interior to the surface. With the default origin it is
        // the centroid itself.
        ASSERT_GT(Vector3::Dot(n, c - inside(c)), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
}

/// A closed surface: every edge is used once in each direction (so no holes, no flipped triangles),
/// comparing corners by position because seams and flat faces duplicate vertices.
void expectWatertight(const Mesh& mesh) {
    // Positions are rounded to a grid of 1e-4, so corners that differ by small float errors
    // usually get the same key: 0.5 and 0.50001 both become 5000.
    auto key = [&](int index) {
        const Vector3 p = mesh.vertices()[static_cast<std::size_t>(index)];
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Corner = decltype(key(0));
    std::map<std::pair<Corner, Corner>, int> edges;
    const std::vector<int> tris = mesh.allTriangles();
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // The modulo closes the triangle, giving the edges 0-1, 1-2 and 2-0. A new edge starts
            // from a count of zero.
            ++edges[{key(tris[i + k]), key(tris[i + (k + 1) % 3])}];
        }
    }
    for (const auto& [edge, count] : edges) {
        // Neighbours with the same winding run along their shared edge in opposite directions:
        // triangles 0,1,2 and 2,1,3 give 1-2 and 2-1. A second use in one direction means a
        // flipped or doubled triangle.
        ASSERT_EQ(count, 1) << "an edge is used twice in the same direction";
        const auto reverse = edges.find({edge.second, edge.first});
        ASSERT_TRUE(reverse != edges.end() && reverse->second == 1)
            << "an edge has no neighbour: the surface has a hole";
    }
}

// Requires one unit normal per vertex, a two-dimensional first texture channel, whole triangles
// and indices within the vertex list. Callers run it before the facing check, which reads normals
// by vertex index.
void expectValidAttributes(const Mesh& mesh) {
    ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
    ASSERT_EQ(mesh.uv(0).dimension, 2);
    for (const Vector3& n : mesh.normals()) {
        ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    }
    const std::vector<int> tris = mesh.allTriangles();
    ASSERT_EQ(tris.size() % 3, 0u);
    for (const int index : tris) {
        ASSERT_TRUE(index >= 0 && index < mesh.vertexCount());
    }
}

// The default interior point, for shapes centred on the origin whose surface looks away from it
// everywhere. A torus needs its own function, because there the origin lies in the hole.
Vector3 origin(Vector3) {
    return Vector3::Zero();
}

struct ShapeCase {
    std::string name;                                ///< library name
    Vector3 size;                                    ///< expected bounds size
    std::function<Vector3(Vector3)> inside = origin; ///< the interior point nearest a surface point
};

// GoogleTest finds this by argument-dependent lookup and prints the shape's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClosedShape, IsWatertightFacesOutwardsAndHasItsSize) {
    Engine engine;
    test::addTestSystems(engine);
    const std::shared_ptr<Mesh> mesh = MeshLibrary::of(engine).find(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), GetParam().name);
    expectValidAttributes(*mesh);
    expectFacesOutwards(*mesh, GetParam().inside);
    expectWatertight(*mesh);
    const Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-4f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-4f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-4f);
    // The size alone would also fit a shifted shape, so the centre is checked too.
    EXPECT_NEAR(mesh->bounds().center.magnitude(), 0.0f, 1e-4f);
}

// The last argument names each case after its mesh. GoogleTest accepts letters, digits and
// underscores there, and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Library, ClosedShape,
                         ::testing::Values(ShapeCase{"Cube", {1, 1, 1}}, ShapeCase{"Sphere", {1, 1, 1}},
                                           ShapeCase{"Capsule", {1, 2, 1}}, ShapeCase{"Cylinder", {1, 2, 1}},
                                           ShapeCase{"Cone", {1, 1, 1}},
                                           ShapeCase{"Torus",
                                                     {1.3f, 0.3f, 1.3f},
                                                     [](Vector3 p) {
                                                         // Dropping y and scaling to length 0.5 gives the
                                                         // nearest point on the circle in the middle of the
                                                         // tube. A surface point at x 0.65 maps to 0.5 and
                                                         // faces outwards by +0.15; one at 0.35 also maps to
                                                         // 0.5 and faces into the hole by -0.15. The size
                                                         // agrees: 2 * (0.5 + 0.15) = 1.3.
                                                         return Vector3(p.x, 0, p.z).normalized() * 0.5f;
                                                     }}),
                         [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.name; });

TEST(MeshShapes, ShortCapsuleIsASphereWithoutZeroAreaTriangles) {
    // The height of 1 is just twice the radius of 0.5, which leaves no straight side. A side band
    // built anyway would have zero height, and its triangles would fail the degenerate check.
    const Mesh capsule = MeshShapes::capsule(0.5f, 1.0f, 12, 4);
    expectFacesOutwards(capsule, origin);
    expectWatertight(capsule);
    EXPECT_NEAR(capsule.bounds().size().y, 1.0f, 1e-5f);
}

TEST(MeshShapes, FlatShapesFaceTheirSideWithTheExpectedCounts) {
    struct Case {
        const char* name;
        Vector3 facing;
        int vertices;
        int triangles;
    };
    // The plane is a 10 by 10 grid: 11 * 11 = 121 vertices and 10 * 10 * 2 = 200 triangles. The
    // cube has four vertices for each of its six faces, 24 in all, since corners are not shared
    // between faces. Its empty facing skips the direction check, as it has no one side.
    const Case cases[] = {
        {"Quad", Vector3::Back(), 4, 2}, {"Plane", Vector3::Up(), 121, 200}, {"Cube", {}, 24, 12}};
    Engine engine;
    test::addTestSystems(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Mesh> mesh = MeshLibrary::of(engine).find(c.name);
        ASSERT_NE(mesh, nullptr);
        expectValidAttributes(*mesh);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->allTriangles().size(), static_cast<std::size_t>(c.triangles) * 3);
        if (c.facing != Vector3::Zero()) {
            // An open sheet has no interior, so a point one unit behind the surface stands in for
            // it. The difference the helper takes is then just the facing vector, so every
            // triangle must face that way.
            expectFacesOutwards(*mesh, [&](Vector3 p) { return p - c.facing; });
        }
    }
}

TEST(MeshShapes, RingsAreAFlatBandSeenFromBothSidesWithTheirRadiusInTheSecondCoordinate) {
    Engine engine;
    test::addTestSystems(engine);
    const std::shared_ptr<Mesh> rings = MeshLibrary::of(engine).find("Rings");
    ASSERT_NE(rings, nullptr);
    expectValidAttributes(*rings);
    EXPECT_NEAR(rings->bounds().size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rings->bounds().size().y, 0.0f, 1e-6f);
    const std::vector<Vector2> uvs = rings->getUVs(0);
    for (std::size_t i = 0; i < rings->vertices().size(); ++i) {
        const Vector3 p = rings->vertices()[i];
        const float radius = std::sqrt(p.x * p.x + p.z * p.z);
        // The second coordinate runs from 0 at the inner radius 0.36 to 1 at the outer radius 0.5;
        // a radius of 0.43 gives 0.07 / 0.14 = 0.5.
        ASSERT_NEAR(uvs[i].y, (radius - 0.36f) / 0.14f, 1e-4f) << "vertex " << i;
    }
    const std::vector<int> tris = rings->allTriangles();
    // The band has triangles on both sides, so no single interior point would suit the facing
    // helper. Each triangle is compared with its own normal instead, and the two directions are
    // counted.
    int up = 0;
    int down = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 n = faceNormal(*rings, tris, i);
        ASSERT_GT(Vector3::Dot(n, rings->normals()[static_cast<std::size_t>(tris[i])]), 0.0f)
            << "triangle " << i / 3 << " is wound against its normal";
        (n.y > 0 ? up : down) += 1;
    }
    EXPECT_EQ(up, down) << "as many triangles face up as down";
    // Without this, an empty mesh would pass the comparison above with zero on both sides.
    EXPECT_GT(up, 0);
}

TEST(MeshShapes, SegmentCountsBelowTheMinimumAreRaised) {
    const Mesh sphere = MeshShapes::sphere(0.5f, 0, -4);
    expectFacesOutwards(sphere, origin);
    expectWatertight(sphere);
    // The two helpers above loop over triangles and would accept an empty mesh; the vertex count
    // rules that out.
    EXPECT_EQ(sphere.vertexCount(), 3 * 4); // 3 rings of 3 segments + seam column
}

TEST(Mesh, UVChannelsHoldTwoOrThreeDimensions) {
    Mesh mesh;
    // Vertices go in first, because a texture channel must have as many entries as there are
    // vertices.
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.setUVs(0, std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
    mesh.setUVs(3, std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});

    EXPECT_EQ(mesh.uv(0).dimension, 2);
    // A channel with two dimensions read as three gets a zero z, and further down one with three
    // read as two loses its z.
    EXPECT_EQ(mesh.getUVs3(0)[1], Vector3(1, 0, 0));
    EXPECT_EQ(mesh.uv(3).dimension, 3);
    EXPECT_EQ(mesh.getUVs3(3)[2], Vector3(7, 8, 9));
    EXPECT_EQ(mesh.getUVs(3)[2], Vector2(7, 8));
    // A dimension of 0 marks a channel that holds nothing. Reading one gives an empty list and is
    // no error.
    for (const int unused : {1, 2, 4, 7}) {
        EXPECT_EQ(mesh.uv(unused).dimension, 0);
        EXPECT_TRUE(mesh.getUVs(unused).empty());
    }

    // Replacing a 3D channel with 2D values (as done for skinned meshes) changes its dimension.
    mesh.setUVs(3, std::vector<Vector2>(3));
    EXPECT_EQ(mesh.uv(3).dimension, 2);
    EXPECT_EQ(mesh.getUVs3(3)[0], Vector3::Zero());
    // An empty list clears the channel. It is not treated as a wrong count, although the mesh has
    // three vertices.
    mesh.setUVs(3, std::vector<Vector2>{});
    EXPECT_EQ(mesh.uv(3).dimension, 0);
}

TEST(Mesh, EveryChangeBumpsTheVersion) {
    Mesh mesh;
    std::uint64_t last = mesh.version();
    // The order matters, because each step relies on earlier ones: normals and texture coordinates
    // need the three vertices, and sub-mesh 1 must exist before it gets triangles.
    const std::function<void(Mesh&)> changes[] = {
        [](Mesh& m) {
            m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        },
        [](Mesh& m) { m.setNormals(std::vector<Vector3>(3, Vector3::Back())); },
        [](Mesh& m) { m.setUVs(2, std::vector<Vector3>(3)); },
        [](Mesh& m) { m.setSubMeshCount(2); },
        [](Mesh& m) {
            m.setTriangles({0, 1, 2}, 1);
        },
        [](Mesh& m) { m.recalculateNormals(); },
    };
    for (const auto& change : changes) {
        change(mesh);
        EXPECT_GT(mesh.version(), last);
        // Moving the mark on after each change makes every single one prove its own increase;
        // against the starting version, the first change would cover for all the others.
        last = mesh.version();
    }
}

TEST(Mesh, ADeferredMeshIsBuiltOnceOnTheFirstReadOfAnyOfItsGeometry) {
    // Each entry must trigger the build by itself, and that includes reading the version. The box
    // gives 24 vertices and 12 * 3 = 36 indices, and a size of 2 puts its upper bound at 1.
    const std::pair<const char*, std::function<void(const Mesh&)>> reads[] = {
        {"vertices", [](const Mesh& m) { EXPECT_EQ(m.vertices().size(), 24u); }},
        {"vertex count", [](const Mesh& m) { EXPECT_EQ(m.vertexCount(), 24); }},
        {"normals", [](const Mesh& m) { EXPECT_EQ(m.normals().size(), 24u); }},
        {"texture coordinates", [](const Mesh& m) { EXPECT_EQ(m.uv(0).dimension, 2); }},
        {"triangles", [](const Mesh& m) { EXPECT_EQ(m.triangles(0).size(), 36u); }},
        {"sub-mesh count", [](const Mesh& m) { EXPECT_EQ(m.subMeshCount(), 1); }},
        {"bounds", [](const Mesh& m) { EXPECT_NEAR(m.bounds().max().x, 1.0f, 1e-6f); }},
        {"version", [](const Mesh& m) { EXPECT_GT(m.version(), 0u); }},
    };
    for (const auto& [what, read] : reads) {
        SCOPED_TRACE(what);
        int builds = 0;
        Mesh mesh = Mesh::deferred("Crate", [&builds] {
            ++builds;
            Mesh built = MeshShapes::box({2, 2, 2});
            // The built mesh carries another name on purpose. The name set on the deferred mesh
            // has to survive the build.
            built.setName("not the name the holders know");
            return built;
        });
        mesh.setName("Crate");
        EXPECT_EQ(builds, 0) << "a name is no geometry";
        read(mesh);
        // The second read has to use the geometry already made, so the count stays at 1.
        read(mesh);
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(mesh.name(), "Crate");
    }
}

TEST(Mesh, AChangeToADeferredMeshLandsOnItsBuiltGeometryAndTheVersionStillGrows) {
    Mesh mesh = Mesh::deferred("Crate", [] { return MeshShapes::box(); });
    for (int i = 0; i < 5; ++i) {
        mesh.setName("Crate " + std::to_string(i));
    }
    // Reading the version makes the geometry, as the test above shows, so the write below lands on
    // a box that is already built.
    const std::uint64_t beforeBuild = mesh.version();
    // The 24 values match the box's vertex count; any other number except zero would be refused.
    mesh.setUVs(2, std::vector<Vector3>(24, Vector3::One()));
    EXPECT_GT(mesh.version(), beforeBuild);
    EXPECT_EQ(mesh.vertexCount(), 24);
    EXPECT_EQ(mesh.uv(2).dimension, 3);
    EXPECT_EQ(mesh.uv(0).dimension, 2) << "the built channels stay";
}

TEST(Mesh, AChangeOnceMadeWaitsForADeferredGeometryAndComesAtOnceOtherwise) {
    int builds = 0;
    Mesh deferred = Mesh::deferred("Crate", [&builds] {
        ++builds;
        return MeshShapes::box();
    });
    std::vector<int> seenVertexCounts;
    // The function is kept until the geometry exists, then runs on the built mesh, which is why it
    // sees 24 vertices. It reads the mesh while the build is being completed, and that must not
    // start a second build.
    deferred.changeOnceMade([&](Mesh& made) {
        seenVertexCounts.push_back(made.vertexCount());
        made.setUVs(2, std::vector<Vector3>(static_cast<std::size_t>(made.vertexCount()), Vector3::One()));
    });
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(seenVertexCounts.empty()) << "the change waits for the geometry";
    EXPECT_EQ(deferred.uv(2).dimension, 3) << "the first read makes the geometry and the change on it";
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(seenVertexCounts, std::vector<int>{24});

    // With the geometry in place the function runs within the call itself, so its entry is in the
    // list by the next line.
    deferred.changeOnceMade([&](Mesh& made) { seenVertexCounts.push_back(made.vertexCount()); });
    EXPECT_EQ(seenVertexCounts, (std::vector<int>{24, 24})) << "a made geometry is changed at once";
    EXPECT_EQ(builds, 1);
}

TEST(Mesh, SubMeshesKeepTheirOwnTrianglesAndListAllInOrder) {
    Mesh mesh = MeshShapes::box();
    // A copy, since the expected list is put together after the mesh has been changed.
    const std::vector<int> box = mesh.triangles(0);
    mesh.setSubMeshCount(3);
    EXPECT_TRUE(mesh.triangles(1).empty());
    // Sub-mesh 2 is filled before sub-mesh 1, so the full list can match only if it follows the
    // sub-mesh number and not the order of the calls.
    mesh.setTriangles({0, 1, 2}, 2);
    mesh.setTriangles({3, 4, 5, 6, 7, 8}, 1);

    std::vector<int> expected = box;
    expected.insert(expected.end(), {3, 4, 5, 6, 7, 8, 0, 1, 2});
    EXPECT_EQ(mesh.allTriangles(), expected);

    // Lowering the count drops the last sub-mesh with its three indices and leaves the box's 36
    // plus the 6 of sub-mesh 1.
    mesh.setSubMeshCount(2);
    EXPECT_EQ(mesh.allTriangles().size(), box.size() + 6);
}

TEST(Mesh, ANewVertexCountDropsWhatDescribedTheOldVertices) {
    Mesh mesh = MeshShapes::quad();
    mesh.setUVs(3, std::vector<Vector3>(4));

    mesh.setVertices(std::vector<Vector3>(4, Vector3::One())); // same count: attributes stay
    EXPECT_EQ(mesh.normals().size(), 4u);
    EXPECT_EQ(mesh.uv(3).dimension, 3);
    EXPECT_EQ(mesh.triangles(0).size(), 6u);
    // All four vertices now lie on one point, so a size of zero shows that the bounds follow the
    // new positions.
    EXPECT_EQ(mesh.bounds().size(), Vector3::Zero());

    // Five vertices replace four. The triangles go too, although their indices would still be in
    // range.
    mesh.setVertices(std::vector<Vector3>(5));
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_EQ(mesh.uv(0).dimension, 0);
    EXPECT_EQ(mesh.uv(3).dimension, 0);
    EXPECT_TRUE(mesh.triangles(0).empty());
}

TEST(Mesh, BadDataIsRefusedThroughTheAssertAndChangesNothing) {
    std::vector<std::string> failures;
    // The handler collects messages and returns, so the code after each failed assert runs on and
    // can show that nothing was changed. It refers to a local list and is therefore put back
    // before the test ends.
    const AssertHandler previous =
        setAssertHandler([&](std::string_view, std::string_view message, const orbit::SourceLocation&) {
            failures.emplace_back(message);
        });
    Mesh mesh = MeshShapes::quad();
    const std::vector<int> before = mesh.triangles(0);
    const std::uint64_t version = mesh.version();

    // The quad's vertices are 0 to 3, so 4 is the first index out of range.
    mesh.setTriangles({0, 1, 4}, 0);          // index past the vertices
    mesh.setTriangles({0, 1}, 0);             // not whole triangles
    mesh.setTriangles({0, 1, 2}, 1);          // no such sub-mesh
    mesh.setNormals(std::vector<Vector3>(3)); // wrong count
    mesh.setUVs(8, std::vector<Vector2>(4));  // no such channel
    mesh.setUVs(1, std::vector<Vector3>(2));  // wrong count
    setAssertHandler(previous);

    EXPECT_EQ(failures.size(), 6u);
    EXPECT_EQ(mesh.triangles(0), before);
    EXPECT_EQ(mesh.normals().size(), 4u);
    EXPECT_EQ(mesh.uv(1).dimension, 0);
    // A refused call must not raise the version either, as a higher one would announce a change
    // that did not happen.
    EXPECT_EQ(mesh.version(), version);
}

// Each ring is given as y, radius and an optional crease flag, in order along the axis. The
// profiles used here start and end at radius 0, which closes the body at both ends.
struct LatheCase {
    const char* what;
    std::vector<MeshShapes::LatheRing> profile;
};

void PrintTo(const LatheCase& c, std::ostream* os) {
    *os << c.what;
}

class LatheShape : public ::testing::TestWithParam<LatheCase> {};

// Closed profiles give closed bodies whatever their bends: smooth where the profile bends smoothly, split
// normals where it has a crease.
TEST_P(LatheShape, TurnsAClosedProfileIntoAClosedBodyFacingOut) {
    const Mesh mesh = MeshShapes::lathe(GetParam().profile, 16);
    expectValidAttributes(mesh);
    // Seen from the axis, a little towards the middle so the flat ends face away too.
    const float middle = (mesh.bounds().min().y + mesh.bounds().max().y) * 0.5f;
    // With the middle at 0, an end at y 1 is seen from y 0.95, so the direction to it has an
    // upward part of 0.05. From the same height the direction would be purely sideways, and its
    // dot product with a flat end's normal would be zero.
    expectFacesOutwards(mesh, [&](Vector3 p) { return Vector3(0, p.y + (middle - p.y) * 0.05f, 0); });
    expectWatertight(mesh);

    // Vertices at the same spot agree on their normal unless the profile has a crease there.
    std::map<std::tuple<long, long, long>, std::vector<Vector3>> normalsAt;
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Vector3 p = mesh.vertices()[static_cast<std::size_t>(i)];
        // Groups normals by position on the same 1e-4 grid that expectWatertight uses, so vertices
        // doubled at a crease or a seam end up in one list.
        normalsAt[{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}].push_back(
            mesh.normals()[static_cast<std::size_t>(i)]);
    }
    for (const MeshShapes::LatheRing& ring : GetParam().profile) {
        // Rings on the axis have shrunk to a point and are left out of the comparison.
        if (ring.radius <= 0.0f) {
            continue;
        }
        // Looks at the point of the ring on the +X side: radius 0.5 at y 0.5 has the key 5000,
        // 5000, 0. at() throws if no vertex is there, so the lathe has to place one on that side
        // for every ring.
        const std::vector<Vector3>& normals =
            normalsAt.at({std::lround(ring.radius * 1e4f), std::lround(ring.y * 1e4f), 0L});
        // Both normals have length 1, so the distance reflects the angle between them: 0 when they
        // agree, about 1.41 for a right angle. The crease limit of 0.1 is a little under 6
        // degrees.
        const float spread = Vector3::Distance(normals.front(), normals.back());
        if (ring.crease) {
            EXPECT_GT(spread, 0.1f) << "a crease at y " << ring.y << " is smoothed over";
        } else {
            EXPECT_LT(spread, 1e-4f) << "a smooth bend at y " << ring.y << " shows an edge";
        }
    }
}

// Two rings at the same y, such as radius 0 and 0.5 at y -1 on the drum, form a flat end, and the
// crease flag keeps its rim sharp.
INSTANTIATE_TEST_SUITE_P(
    Profiles, LatheShape,
    ::testing::Values(
        LatheCase{"nose cone on a drum",
                  {{-1, 0, true}, {-1, 0.5f, true}, {0.5f, 0.5f, true}, {0.9f, 0.3f}, {1.1f, 0}}},
        LatheCase{"waisted body", {{-1, 0}, {-0.9f, 0.4f}, {0, 0.2f}, {0.9f, 0.4f}, {1, 0}}},
        LatheCase{"flared skirt",
                  {{0, 0, true},
                   {0, 0.6f, true},
                   {0.25f, 0.35f},
                   {0.3f, 0.3f, true},
                   {0.8f, 0.3f, true},
                   {0.8f, 0}}}),
    [](const ::testing::TestParamInfo<LatheCase>& c) {
        std::string name = c.param.what;
        // Test names cannot hold spaces, so "waisted body" becomes "waisted_body".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(MeshShapes, ALatheNeedsTwoProfilePoints) {
    // One ring spans no surface. The result is an empty mesh, as it is for no rings at all.
    const MeshShapes::LatheRing one[] = {{0, 1}};
    EXPECT_EQ(MeshShapes::lathe(one).vertexCount(), 0);
    EXPECT_TRUE(MeshShapes::lathe({}).allTriangles().empty());
}

TEST(MeshBuilder, GlowGoesOnlyToThePartsAddedWithIt) {
    const Mesh box = MeshShapes::box();
    // The red part is above 1, so the test also shows that glow is stored without being cut off at
    // 1.
    const Color engine{1.5f, 0.7f, 0.2f, 1};
    EXPECT_EQ(MeshBuilder().add(box).add(box, {{2, 0, 0}}).build().uv(kGlowChannel).dimension, 0)
        << "a mesh with no glowing part carries no glow channel";

    const Mesh mesh = MeshBuilder().add(box).addSubMesh(box, {{2, 0, 0}}, engine).build();
    ASSERT_EQ(mesh.uv(kGlowChannel).dimension, 3);
    const std::vector<Vector3> glow = mesh.getUVs3(kGlowChannel);
    // Parts are appended in the order they are added, so the first 24 vertices belong to the plain
    // box. The channel covers the whole mesh, and vertices without glow hold zero in it.
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Vector3 expected =
            i < box.vertexCount() ? Vector3::Zero() : Vector3(engine.r, engine.g, engine.b);
        EXPECT_EQ(glow[static_cast<std::size_t>(i)], expected) << "vertex " << i;
    }
}

TEST(MeshBuilder, PartsShareASubMeshUnlessTheyStartTheirOwn) {
    const Mesh box = MeshShapes::box();
    const Mesh cone = MeshShapes::cone();

    // Vertices are joined but not merged: 2 * 24 = 48 vertices and 2 * 36 = 72 indices. The second
    // box sits at x 2, so the bounds run from -0.5 to 2.5.
    const Mesh merged = MeshBuilder().add(box).add(box, {{2, 0, 0}}).build("Pair");
    EXPECT_EQ(merged.name(), "Pair");
    EXPECT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.vertexCount(), 48);
    EXPECT_EQ(merged.triangles(0).size(), 72u);
    EXPECT_NEAR(merged.bounds().min().x, -0.5f, 1e-5f);
    EXPECT_NEAR(merged.bounds().max().x, 2.5f, 1e-5f);

    // The add after addSubMesh goes into the sub-mesh just opened, so both cones share number 1.
    const Mesh parts = MeshBuilder().add(box).addSubMesh(cone, {{0, 1, 0}}).add(cone, {{0, 2, 0}}).build();
    ASSERT_EQ(parts.subMeshCount(), 2);
    EXPECT_EQ(parts.triangles(0).size(), box.allTriangles().size());
    EXPECT_EQ(parts.triangles(1).size(), 2 * cone.allTriangles().size());
    // A part's own indices start at 0 and must be raised by the number of vertices already there.
    // Left as they were, they would point at the box's first 24 vertices.
    for (const int index : parts.triangles(1)) {
        EXPECT_GE(index, box.vertexCount()) << "the cones' sub-mesh points into the box";
    }
}

TEST(MeshBuilder, PlacementMovesTurnsAndScalesWithoutTurningSurfacesInsideOut) {
    struct Case {
        const char* what;
        MeshPlacement placement;
    };
    // A negative scale on one axis mirrors the part and reverses its winding, which the builder
    // has to undo. Two negative axes cancel out: -1 * -2 * 1 is positive, so the winding must stay
    // as it is.
    const Case cases[] = {
        {"turned tip forward", {{0, 0, 3}, Quaternion::Euler(90, 0, 0), Vector3::One()}},
        {"stretched", {{}, Quaternion::Identity(), {3, 0.5f, 1}}},
        {"mirrored", {{}, Quaternion::Identity(), {-1, 1, 1}}},
        {"mirrored twice", {{}, Quaternion::Euler(0, 30, 0), {-1, -2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh mesh = MeshBuilder().add(MeshShapes::cone(), c.placement).build();
        // The cone is centred on the origin before it is placed, so its position is a point inside
        // the result.
        expectFacesOutwards(mesh, [&](Vector3) { return c.placement.position; });
        expectWatertight(mesh);
    }
    // Uses the first case of the table. The tip at y 0.5 turns to z 0.5 and moves by 3, which
    // gives 3.5.
    const Mesh turned = MeshBuilder().add(MeshShapes::cone(), cases[0].placement).build();
    EXPECT_NEAR(turned.bounds().max().z, 3.5f, 1e-5f); // the tip (+Y) now points along +Z
}

TEST(MeshLibrary, ANameGivesOneSharedMeshPerEngine) {
    Engine first;
    test::addTestSystems(first);
    Engine second;
    test::addTestSystems(second);
    MeshLibrary& library = MeshLibrary::of(first);
    for (const char* name :
         {"Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Torus", "Rings", "Plane", "Quad"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Mesh> mesh = library.find(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(library.find(name), mesh);
        EXPECT_NE(MeshLibrary::of(second).find(name), mesh) << "engines must not share meshes";
    }
    EXPECT_EQ(library.find("cube"), nullptr) << "names are exact";
    EXPECT_FALSE(library.contains("NoSuchMesh"));
}

// Has two sub-meshes, which tells it apart from the one-part quad that the tests offer as a rival
// builder.
Mesh testTower() {
    return MeshBuilder().add(MeshShapes::box()).addSubMesh(MeshShapes::cone(), {{0, 1, 0}}).build();
}

TEST(MeshLibrary, RegisteredBuildersServeEveryEngineAndKeepTheirFirstBuilder) {
    ASSERT_TRUE(MeshLibrary::registerMesh("MediaTest_Tower", &testTower));
    // A name that is taken is refused with false and keeps its builder, and the library's own
    // names count as taken. The sub-mesh and vertex counts further down confirm that no quad got
    // in.
    EXPECT_FALSE(MeshLibrary::registerMesh("MediaTest_Tower", [] { return MeshShapes::quad(); }));
    EXPECT_FALSE(MeshLibrary::registerMesh("Cube", [] { return MeshShapes::quad(); }));

    Engine engine;
    test::addTestSystems(engine);
    const std::shared_ptr<Mesh> tower = MeshLibrary::of(engine).find("MediaTest_Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->name(), "MediaTest_Tower");
    EXPECT_EQ(tower->subMeshCount(), 2);
    EXPECT_EQ(MeshLibrary::of(engine).find("Cube")->vertexCount(), 24);

    const auto names = MeshLibrary::registeredNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "MediaTest_Tower"), names.end());
}

TEST(MeshLibrary, ANamedMeshIsHandedOutAtOnceAndBuiltOnlyWhenItsGeometryIsRead) {
    // The builder outlives the test in the process-wide list, so its count is static.
    static int countedTowerBuilds = 0;
    ASSERT_TRUE(MeshLibrary::registerMesh("MediaTest_CountedTower", [] {
        ++countedTowerBuilds;
        return testTower();
    }));
    Engine engine;
    test::addTestSystems(engine);
    const std::shared_ptr<Mesh> tower = MeshLibrary::of(engine).find("MediaTest_CountedTower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->name(), "MediaTest_CountedTower");
    EXPECT_EQ(countedTowerBuilds, 0) << "finding a name must not build its geometry";
    // Looks the name up again and reads through that pointer. Had the second find made another
    // mesh, reading both would give two builds and not one.
    EXPECT_EQ(MeshLibrary::of(engine).find("MediaTest_CountedTower")->subMeshCount(), 2);
    EXPECT_EQ(tower->subMeshCount(), 2);
    EXPECT_EQ(countedTowerBuilds, 1);
}

TEST(MeshLibrary, AddedMeshesBelongToOneEngine) {
    Engine engine;
    test::addTestSystems(engine);
    Engine other;
    test::addTestSystems(other);
    // Unlike a registered builder, this is a finished mesh handed to one engine's library, so the
    // other engine finds nothing under its name.
    auto mesh = std::make_shared<Mesh>(MeshShapes::quad());
    EXPECT_TRUE(MeshLibrary::of(engine).addMesh("Card", mesh));
    EXPECT_FALSE(MeshLibrary::of(engine).addMesh("Card", std::make_shared<Mesh>()));
    EXPECT_FALSE(MeshLibrary::of(engine).addMesh("Sphere", std::make_shared<Mesh>()));
    EXPECT_EQ(MeshLibrary::of(engine).find("Card"), mesh);
    // addMesh names the mesh it is given, and the caller sees this because both hold the same
    // object.
    EXPECT_EQ(mesh->name(), "Card");
    EXPECT_EQ(MeshLibrary::of(other).find("Card"), nullptr);
}

} // namespace
} // namespace orbit
