#pragma once
/// Draws a ScenePlan with OpenGL: the clear colour, opaque meshes as instanced batches, a starfield behind
/// them over a nebula, then blended meshes, line ribbons, additive particles and 3D texts, all with distance
/// fog towards the clear colour so the track ahead fades into space. The outline shaders work in pairs over
/// the stencil buffer, after everything else: "OutlineMask" marks an object's pixels that pass its _ZTest,
/// "OutlineFill" draws the object pushed outwards along its smooth normals by _OutlineWidth screen pixels,
/// in _OutlineColor, wherever nothing is marked and its own _ZTest passes. The depth codes are 4 (less or
/// equal), 5 (greater) and 8 (always), so a mask that always marks keeps the fill off the whole object,
/// and a mask that marks only what is seen lets the fill show the hidden part as a silhouette.
///
/// The plan's backdrop (the "Scenery" layer) draws first, without fog, into the far end of the depth range,
/// so everything else draws in front of it however far away it stands, and the nebula and stars only where
/// it leaves space. An opaque surface whose material sets _SkyShowThrough (0..1) lets that much of the
/// backdrop show through it: a floor of glass over space. Last comes the bloom (see BloomPass) unless it is
/// switched off. Needs a current context for its whole life and a framebuffer with depth and stencil.

#include "app/client/BloomPass.h"
#include "app/client/DrawStats.h"
#include "app/client/GpuMeshCache.h"
#include "app/client/ScenePlan.h"
#include "app/client/ShaderProgram.h"
#include "app/client/Shaders.h"
#include "app/client/TextTextures.h"
#include "app/client/TexturedBatch.h"
#include "platform/Result.h"

#include <array>
#include <memory>
#include <optional>

namespace orbit::client {

struct RenderSettings {
    float fogStart = 40.0f;                   ///< metres from the camera where fog begins
    float fogEnd = 150.0f;                    ///< metres where only the fog colour is left
    Color ambient{0.32f, 0.34f, 0.42f, 1.0f}; ///< light every lit surface gets
    int starCount = 1400;                     ///< points in the sky
    float exposure = 1.2f;                    ///< scales lit surfaces' linear light before the tone map
    bool nebula = true;                       ///< clouds of colour behind the stars
    Color nebulaA{0.16f, 0.05f, 0.22f, 1.0f}; ///< the nebula's first colour, added to the background
    Color nebulaB{0.03f, 0.1f, 0.22f, 1.0f};  ///< its second colour
    float bloomStrength = 0.9f;               ///< how much of the blurred glow is laid over the picture
    float bloomThreshold = 0.45f;             ///< glow dimmer than this (on screen, 0..1) does not bloom
};

/// The costly passes the renderer runs, which the desktop game lowers when frames run long.
struct RenderEffects {
    bool bloom = true;
    BloomQuality bloomQuality;
    bool detail = true; ///< the nebula and the surface patterns; off, a plain sky and plain surfaces
};

class SceneRenderer {
public:
    /// Builds the shaders and buffers; the error carries the driver's compile log.
    static Result<std::unique_ptr<SceneRenderer>> create(GlslDialect dialect, TextTextures& text,
                                                         GLuint whiteTexture, RenderSettings settings = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the bound framebuffer and draws the plan into a viewport of `width` x `height` pixels;
    /// `seconds` drives the stars' twinkle. Adds what it drew to `stats`.
    void draw(const ScenePlan& plan, int width, int height, double seconds, DrawStats& stats);

    /// Which costly passes run from the next frame on.
    void setEffects(const RenderEffects& effects) { effects_ = effects; }
    const RenderEffects& effects() const { return effects_; }

    /// The textured program, which the interface draws with too.
    const ShaderProgram& texturedProgram() const { return *textured_; }
    GpuMeshCache& meshes() { return meshes_; }

private:
    SceneRenderer(GlslDialect dialect, TextTextures& text, GLuint whiteTexture, RenderSettings settings);

    /// Where mesh batches are being drawn: the backdrop, the scene in front of it, or the bloom's glow.
    enum class Phase { Backdrop, Scene, Glow };

    void drawMeshBatch(const MeshBatch& batch, DrawStats& stats);
    /// Draws the opaque steps again into the bloom's target, glow only, and lays the blurred glow over
    /// `framebuffer`.
    void drawBloom(const ScenePlan& plan, GLuint framebuffer, int width, int height, DrawStats& stats);
    void drawNebula(const ScenePlan& plan, int width, int height, DrawStats& stats);
    void drawSky(const ScenePlan& plan, int height, double seconds, DrawStats& stats);
    /// Binds the textured shader with blending and no depth writes, for cables and 3D text.
    void useBlendedTextured(const ScenePlan& plan);
    void drawLine(const ScenePlan& plan, const LineDraw& line, DrawStats& stats);
    void drawParticles(const ScenePlan& plan, const ParticleDraw& draw, DrawStats& stats);
    void drawText(const ScenePlan& plan, const TextMeshDraw& text, DrawStats& stats);
    /// Makes the program of a surface pattern current, with this frame's uniforms set.
    void useMeshProgram(const ScenePlan& plan, int width, int height, int surface, Phase phase);
    void buildStars();

    GlslDialect dialect_;
    TextTextures& text_;
    GLuint white_;
    RenderSettings settings_;
    RenderEffects effects_;
    std::array<std::optional<ShaderProgram>, shaders::kSurfaceKinds> meshPrograms_;
    std::array<std::optional<ShaderProgram>, shaders::kSurfaceKinds> glowPrograms_;
    std::unique_ptr<BloomPass> bloom_;
    std::optional<ShaderProgram> sky_;
    std::optional<ShaderProgram> nebula_;
    std::optional<ShaderProgram> particle_;
    std::optional<ShaderProgram> textured_;
    GpuMeshCache meshes_;
    GlBuffer instances_;
    GlVertexArray starArray_;
    GlBuffer starBuffer_;
    GlVertexArray particleArray_;
    GlBuffer particleCorners_;
    GlBuffer particleInstances_;
    std::unique_ptr<TexturedBatch> lines_;
    std::unique_ptr<TexturedBatch> texts_;
    int activeSurface_ = -1; ///< the mesh program in use, -1 when another program has been used since
    Phase phase_ = Phase::Scene;
};

} // namespace orbit::client
