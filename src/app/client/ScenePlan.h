#pragma once
/// What the 3D view draws in one frame, worked out from the scene without touching OpenGL, so the choices
/// (what is shown, which sub-mesh a material draws, grouping into instanced batches, draw order) can be
/// checked without a window.
///
/// The view is the main camera's (or the first camera's when none is main). Shown renderers (object
/// active in the hierarchy, component enabled) inside the camera's view volume become one draw per
/// material: material i draws sub-mesh i, materials past the last sub-mesh draw the last one again, and a
/// null entry draws with the default material. Steps come in render-queue order. Opaque queues (up to
/// 2500) group equal mesh, sub-mesh, material and handedness into one instanced batch; later queues draw
/// back to front, and only neighbours that are equal share a batch. Lines, particle systems and 3D texts
/// take part in the back-to-front order with the queue of their material (3000 without one). Each outline
/// mask material, with the fill that follows it in a renderer's list, gets one of eight stencil bits, in
/// the order first met, so that up to eight outlined objects keep out of their own outlines only.
///
/// Objects on the "Scenery" layer (far bodies such as the chosen planet in a run) form the backdrop: they
/// come first, in the same order among themselves, and the renderer draws them behind everything else.

#include "app/client/RenderMath.h"
#include "platform/Color.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextMesh.h"

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orbit {
class Engine;
}

namespace orbit::client {

/// One mesh, one sub-mesh and one material drawn at every instance matrix of a range.
struct MeshBatch {
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    const Material* material = nullptr; ///< never null: the default material stands in for empty entries
    bool mirrored = false;              ///< the instances have an odd number of negative scales
    std::size_t firstInstance = 0;      ///< into ScenePlan::instances
    std::size_t instanceCount = 0;
    int outlineGroup = 0; ///< outline passes: the stencil bit (0..7) a mask shares with the fill after it
};

/// A vertex of a line ribbon, already in world space and facing the camera.
struct LineVertex {
    Vector3 position;
    Color color;
};

/// One LineRenderer as triangles (three vertices each) of ScenePlan::lineVertices.
struct LineDraw {
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
};

/// A particle as the renderer draws it: a camera-facing square.
struct ParticleInstance {
    Vector3 position; ///< world space
    float size = 1;   ///< edge length, metres
    Color color;      ///< the particle's colour tinted by its system's material
};

/// One particle system's live particles, a range of ScenePlan::particles.
struct ParticleDraw {
    std::size_t firstParticle = 0;
    std::size_t particleCount = 0;
    bool additive = true; ///< the "Particle" shader adds light; other materials blend by alpha
};

/// One TextMesh: its text laid out in the object's XY plane.
struct TextMeshDraw {
    std::string text;
    Color color;
    float lineHeight = 1; ///< metres per line before the object's scale
    TextAnchor anchor = TextAnchor::UpperLeft;
    Matrix4 model{};
};

using DrawStep = std::variant<MeshBatch, LineDraw, ParticleDraw, TextMeshDraw>;

/// The light the lit shaders use: the first shown Light, or a soft key light from above when the scene
/// has none.
struct LightInfo {
    bool point = false;
    Vector3 direction{0.3f, -0.8f, 0.5f}; ///< directional: the way the light travels (unit)
    Vector3 position;                     ///< point: where it shines from
    Color color{1.0f, 1.0f, 1.0f};        ///< colour times intensity
    float range = 10.0f;                  ///< point: where it has faded out
    bool fromScene = false;               ///< false: the stand-in light
};

struct ScenePlan {
    bool hasCamera = false;                   ///< false: nothing but the clear colour is drawn
    Color clearColor{0, 0, 0, 1};             ///< the camera's background
    float fieldOfView = 60.0f;                ///< vertical, degrees, as the camera had it this frame
    Matrix4 view{};                           ///< world to view
    Matrix4 projection{};                     ///< view to clip
    Matrix4 viewProjection{};                 ///< world to clip
    Vector3 cameraPosition;                   ///< world
    Vector3 cameraRight;                      ///< world, unit
    Vector3 cameraUp;                         ///< world, unit
    Vector3 cameraForward;                    ///< world, unit
    float farClip = 1000.0f;                  ///< metres
    LightInfo light;                          ///< for the lit shaders
    std::vector<DrawStep> steps;              ///< in draw order
    std::size_t backdropSteps = 0;            ///< the first steps draw the "Scenery" layer behind everything
    std::size_t firstBackdropBlendedStep = 0; ///< backdrop steps from it on are blended ones
    std::size_t firstBlendedStep = 0; ///< steps from backdropSteps up to it are opaque; the sky goes next
    std::vector<Matrix4> instances;   ///< model matrices of every MeshBatch, batch after batch
    std::vector<LineVertex> lineVertices;
    std::vector<ParticleInstance> particles;
    std::size_t culledRenderers = 0; ///< shown renderers left out because they lie outside the view
};

/// The layer whose objects form the backdrop.
inline constexpr const char* kSceneryLayer = "Scenery";

/// The renderers' stand-in for a null material entry: lit, light grey.
const Material& defaultMaterial();

/// Works out this frame's plan for a screen of `screenSize` pixels.
ScenePlan planScene(Engine& engine, Vector2 screenSize);

} // namespace orbit::client
