/*
 * Draws a ScenePlan with OpenGL into whatever framebuffer is bound. A frame clears the target,
 * uploads matrices and particles, then draws backdrop, opaque steps, nebula and stars, blended
 * steps and finally the glow. Mesh drawing depends on two shared members: phase_ selects the
 * normal or glow programs, and activeSurface_ names the mesh program in use, or -1 when none can
 * be relied on. useMeshProgram must therefore run before drawMeshBatch, and activeSurface_ must be
 * reset whenever the phase or the GL program changes. Construction already creates GL objects, so
 * a context must be current by then.
 */
#include "app/client/SceneRenderer.h"

#include "app/client/Shaders.h"
#include "app/client/TextLayout.h"
#include "platform/Mathf.h"
#include "platform/SaturatingCast.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbit::client {
namespace {

/// Pixel size 3D texts are rasterised at: sharp at phone resolutions without huge textures.
constexpr int kTextMeshPixels = 64;

/// The slice of the depth range the backdrop draws into: behind everything else, in front of the nebula
/// and stars, which stand at the very far end.
constexpr GLclampf kBackdropNear = 0.999f;
constexpr GLclampf kBackdropFar = 0.9999f;

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer; this makes
// the cast in one place.
const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

/// Desktop GL has taken the single-precision form only since 4.1; a 3.3 context has the double one.
void depthRange(GlslDialect dialect, GLclampf nearEnd, GLclampf farEnd) {
    if (dialect == GlslDialect::Core330) {
        glDepthRange(nearEnd, farEnd);
    } else {
        glDepthRangef(nearEnd, farEnd);
    }
}

// The numbers go to the mesh shader as uShading, so they must match the values it tests.
enum class Shading { Lit = 0, Unlit = 1, Flat = 2 };
enum class Pass { Normal, OutlineMask, OutlineFill };

Shading shadingOf(std::string_view shader) {
    if (shader == "Lit" || shader == "Transparent") {
        return Shading::Lit;
    }
    // Names not listed here, \"Particle\" among them, draw unlit.
    return shader == "OutlineMask" || shader == "OutlineFill" ? Shading::Flat : Shading::Unlit;
}

Pass passOf(std::string_view shader) {
    if (shader == "OutlineMask") {
        return Pass::OutlineMask;
    }
    return shader == "OutlineFill" ? Pass::OutlineFill : Pass::Normal;
}

/// The surface pattern a material asks for (_Surface); outline passes and unknown numbers draw plain.
int surfaceOf(const Material& material) {
    const int surface = static_cast<int>(material.getFloat("_Surface"));
    const bool outline = material.shader() == "OutlineMask" || material.shader() == "OutlineFill";
    // The result indexes meshPrograms_ and glowPrograms_, which hold kSurfaceKinds programs, so an
    // out-of-range number has to become 0 here.
    return !outline && surface > 0 && surface < shaders::kSurfaceKinds ? surface : 0;
}

/// A material's _ZTest as a depth function, numbered as the material files write it (8 = always).
GLenum depthFunctionOf(const Material& material) {
    if (!material.hasProperty("_ZTest")) {
        return GL_LEQUAL;
    }
    // Indexed by the property's value: 2 gives GL_LESS and 8 gives GL_ALWAYS. Entry 0 is the same
    // test as entry 4, and as the default for a missing property.
    constexpr GLenum functions[] = {GL_LEQUAL,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    const int index = SaturatingCast<int>(material.getFloat("_ZTest"));
    return index >= 0 && index <= 8 ? functions[index] : GL_LEQUAL;
}

Color colorOr(const Material& material, std::string_view property, Color fallback) {
    return material.hasProperty(property) ? material.getColor(property) : fallback;
}

void setMatrix(const ShaderProgram& program, std::string_view name, const Matrix4& m) {
    // GL_FALSE means no transposing: Matrix4 is already stored column by column, as GL expects.
    glUniformMatrix4fv(program.uniform(name), 1, GL_FALSE, m.data());
}

void setVector(const ShaderProgram& program, std::string_view name, Vector3 v) {
    glUniform3f(program.uniform(name), v.x, v.y, v.z);
}

void setRgb(const ShaderProgram& program, std::string_view name, Color c) {
    glUniform3f(program.uniform(name), c.r, c.g, c.b);
}

/// The same numbers on every run, so the sky looks the same in every picture.
class StarRandom {
public:
    float next() {
        // The unsigned arithmetic wraps modulo 2^64, which is well defined and so repeats
        // everywhere. The top 24 bits divided by 2^24 give a value from 0 up to but not including
        // 1, and a float holds 24 bits exactly.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    }

private:
    std::uint64_t state_ = 0x5EED5EEDULL;
};

} // namespace

// Compiles every program before handing the renderer out, so drawing can dereference the optional
// programs without checking. The first failure returns its error, and the unique_ptr frees what
// was built so far.
Result<std::unique_ptr<SceneRenderer>> SceneRenderer::create(GlslDialect dialect, TextTextures& text,
                                                             GLuint whiteTexture, RenderSettings settings) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(dialect, text, whiteTexture, settings));
    struct Build {
        std::optional<ShaderProgram>& slot;
        std::string_view name;
        std::string_view vertex;
        std::string_view fragment;
    };
    // Must stay a named variable: Build keeps a string_view of it, which would dangle if the
    // joined text were a temporary.
    const std::string nebulaFragment =
        std::string(shaders::kValueNoise) + std::string(shaders::kNebulaFragment);
    for (const Build& build :
         {Build{renderer->sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
          Build{renderer->nebula_, "nebula", shaders::kNebulaVertex, nebulaFragment},
          Build{renderer->particle_, "particle", shaders::kParticleVertex, shaders::kParticleFragment},
          Build{renderer->textured_, "textured", shaders::kTexturedVertex, shaders::kTexturedFragment}}) {
        Result<ShaderProgram> program =
            ShaderProgram::build(build.name, dialect, build.vertex, build.fragment);
        if (!program) {
            return Error{program.error()};
        }
        build.slot.emplace(std::move(program.value()));
    }
    for (int surface = 0; surface < shaders::kSurfaceKinds; ++surface) {
        // One program per surface pattern, chosen by a define in front of the shared source, so
        // the choice is made at compile time and not per pixel. The glow variant adds a line
        // before that: surface 2 starts with GLOW_PASS 1, then SURFACE 2.
        const std::string fragment = "#define SURFACE " + std::to_string(surface) + "\n" +
                                     std::string(shaders::kValueNoise) + std::string(shaders::kMeshFragment);
        Result<ShaderProgram> program = ShaderProgram::build("mesh", dialect, shaders::kMeshVertex, fragment);
        if (!program) {
            return Error{program.error()};
        }
        renderer->meshPrograms_[static_cast<std::size_t>(surface)].emplace(std::move(program.value()));
        Result<ShaderProgram> glow =
            ShaderProgram::build("glow", dialect, shaders::kMeshVertex, "#define GLOW_PASS 1\n" + fragment);
        if (!glow) {
            return Error{glow.error()};
        }
        renderer->glowPrograms_[static_cast<std::size_t>(surface)].emplace(std::move(glow.value()));
    }
    Result<std::unique_ptr<BloomPass>> bloom = BloomPass::create(dialect);
    if (!bloom) {
        return Error{bloom.error()};
    }
    renderer->bloom_ = std::move(bloom.value());
    renderer->buildStars();
    return renderer;
}

SceneRenderer::SceneRenderer(GlslDialect dialect, TextTextures& text, GLuint whiteTexture,
                             RenderSettings settings)
    : dialect_(dialect), text_(text), white_(whiteTexture), settings_(settings),
      instances_(GlBuffer::create()), starArray_(GlVertexArray::create()), starBuffer_(GlBuffer::create()),
      particleArray_(GlVertexArray::create()), particleCorners_(GlBuffer::create()),
      particleInstances_(GlBuffer::create()), lines_(std::make_unique<TexturedBatch>()),
      texts_(std::make_unique<TexturedBatch>()) {
    // Corners of a unit square in triangle-strip order: the first three make one triangle, the
    // last three the other. Scaling by a particle's size gives its edge length.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindVertexArray(particleArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_.get());
    glEnableVertexAttribArray(1);
    // Four floats from the three-float position onwards also take in size, which follows it
    // directly. Attribute 1 is therefore position and size together, and those two fields of
    // ParticleInstance must stay adjacent.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          offsetOf(offsetof(ParticleInstance, position)));
    // A divisor of 1 moves on once per particle instead of once per corner, so all four corners
    // read the same particle.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          offsetOf(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() = default;

// Fills a fixed buffer with six floats per star. The sequence starts from the same state each time
// and every star takes five numbers, so adding, dropping or moving a next() call changes the whole
// sky.
void SceneRenderer::buildStars() {
    StarRandom random;
    std::vector<float> data;
    data.reserve(static_cast<std::size_t>(settings_.starCount) * 6);
    for (int i = 0; i < settings_.starCount; ++i) {
        // Uniform on the sphere: height uniform in -1..1, angle uniform round it.
        const float y = random.next() * 2.0f - 1.0f;
        const float angle = random.next() * 2.0f * Mathf::PI;
        // Rounding could push 1 - y * y just below zero near the poles, and the square root would
        // then be NaN.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        // The powers favour small values, so most stars are dim and small with a few bright ones.
        // A draw of 0.5 gives brightness 0.25 + 0.75 * 0.125 = 0.34, and as a size 1 + 2.2 *
        // 0.0625 = 1.14.
        const float brightness = 0.25f + 0.75f * std::pow(random.next(), 3.0f);
        const float size = 1.0f + 2.2f * std::pow(random.next(), 4.0f);
        data.insert(data.end(),
                    {ring * std::cos(angle), y, ring * std::sin(angle), brightness, size, random.next()});
    }
    glBindVertexArray(starArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, starBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attribute 0 holds the direction and the brightness, attribute 1 the size and the last random
    // number, which starts four floats into the record.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), offsetOf(4 * sizeof(float)));
    glBindVertexArray(0);
}

void SceneRenderer::draw(const ScenePlan& plan, int width, int height, double seconds, DrawStats& stats) {
    // The bloom pass needs the caller's framebuffer as its destination, so the binding is read
    // before anything can change it.
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the colour, depth and stencil write masks. Without these three calls, a mask
    // left partly closed by earlier drawing would keep old pixels, depths or stencil bits alive.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const Color clear = plan.hasCamera ? plan.clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    stats.culled += plan.culledRenderers;
    if (!plan.hasCamera) {
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);

    // All matrices and particles go up once per frame; the steps then point their attributes at a
    // range of these buffers. An upload per step would cost far more calls.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instances.size() * sizeof(Matrix4)),
                 plan.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.particles.size() * sizeof(ParticleInstance)),
                 plan.particles.data(), GL_STREAM_DRAW);

    auto drawStep = [&](const DrawStep& step) {
        if (const auto* batch = std::get_if<MeshBatch>(&step)) {
            useMeshProgram(plan, width, height, effects_.detail ? surfaceOf(*batch->material) : 0, phase_);
            drawMeshBatch(*batch, stats);
        } else {
            // Lines, particles and text switch to programs of their own, so the next mesh step has
            // to select its program again even if its surface is unchanged.
            activeSurface_ = -1;
            if (const auto* line = std::get_if<LineDraw>(&step)) {
                drawLine(plan, *line, stats);
            } else if (const auto* particles = std::get_if<ParticleDraw>(&step)) {
                drawParticles(plan, *particles, stats);
            } else if (const auto* text = std::get_if<TextMeshDraw>(&step)) {
                drawText(plan, *text, stats);
            }
        }
    };
    // The limits keep both loops inside the step list even if a plan's indices exceed it.
    const std::size_t backdropEnd = std::min(plan.backdropSteps, plan.steps.size());
    const std::size_t opaqueEnd = std::min(plan.firstBlendedStep, plan.steps.size());
    activeSurface_ = -1;
    // The backdrop is squeezed into depths 0.999 to 0.9999 and the scene into 0 to 0.999. A scene
    // object therefore covers a planet whatever their real distances, while depth still sorts each
    // group within itself.
    phase_ = Phase::Backdrop;
    depthRange(dialect_, kBackdropNear, kBackdropFar);
    for (std::size_t i = 0; i < backdropEnd; ++i) {
        drawStep(plan.steps[i]);
    }
    activeSurface_ = -1;
    phase_ = Phase::Scene;
    depthRange(dialect_, 0.0f, kBackdropNear);
    for (std::size_t i = backdropEnd; i < opaqueEnd; ++i) {
        drawStep(plan.steps[i]);
    }
    activeSurface_ = -1;
    // The sky comes after the opaque steps, so the depth test rejects the pixels they cover and
    // the nebula is not shaded there. It needs the full depth range to land behind the backdrop.
    depthRange(dialect_, 0.0f, 1.0f);
    if (settings_.nebula && effects_.detail) {
        drawNebula(plan, width, height, stats);
    }
    drawSky(plan, height, seconds, stats);
    // Blended steps wait for the sky, since blending mixes with what is already in the buffer.
    // Drawn earlier, glass or smoke would mix with the clear colour and the sky could then paint
    // over it, as these steps leave no depth.
    depthRange(dialect_, 0.0f, kBackdropNear);
    for (std::size_t i = opaqueEnd; i < plan.steps.size(); ++i) {
        drawStep(plan.steps[i]);
    }
    depthRange(dialect_, 0.0f, 1.0f);
    if (effects_.bloom) {
        drawBloom(plan, static_cast<GLuint>(framebuffer), width, height, stats);
    }

    // Puts back the state later drawing may count on: no vertex array, no stencil test or culling,
    // and open write masks.
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    meshes_.sweep();
}

void SceneRenderer::useMeshProgram(const ScenePlan& plan, int width, int height, int surface, Phase phase) {
    // Compares the surface alone, not the phase, which is why draw and drawBloom set
    // activeSurface_ to -1 at every phase change. Skipping the rest saves setting the per-frame
    // uniforms again for neighbouring batches.
    if (activeSurface_ == surface) {
        return;
    }
    const auto& programs = phase == Phase::Glow ? glowPrograms_ : meshPrograms_;
    const ShaderProgram& p = *programs[static_cast<std::size_t>(surface)];
    p.use();
    setMatrix(p, "uViewProj", plan.viewProjection);
    glUniform2f(p.uniform("uViewport"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.uniform("uLightPoint"), plan.light.point ? 1 : 0);
    setVector(p, "uLightDirection", plan.light.direction);
    setVector(p, "uLightPosition", plan.light.position);
    setRgb(p, "uLightColor", plan.light.color);
    glUniform1f(p.uniform("uLightRange"), plan.light.range);
    setRgb(p, "uAmbient", settings_.ambient);
    setVector(p, "uEye", plan.cameraPosition);
    setRgb(p, "uFogColor", plan.clearColor);
    // Far bodies of the backdrop are meant to be seen however far they hang: no fog there.
    if (phase == Phase::Backdrop) {
        // The range starts beyond anything the camera can show: a far clip of 1000 puts the fog
        // between 2000 and 3000.
        glUniform2f(p.uniform("uFogRange"), plan.farClip * 2.0f, plan.farClip * 3.0f);
    } else {
        glUniform2f(p.uniform("uFogRange"), settings_.fogStart, settings_.fogEnd);
    }
    glUniform1f(p.uniform("uExposure"), settings_.exposure);
    glUniform1f(p.uniform("uBloomThreshold"), settings_.bloomThreshold);
    activeSurface_ = surface;
}

// Draws one batch with the program useMeshProgram has just selected; it looks that program up
// again through phase_ and activeSurface_, so both must still describe it. The depth, blend and
// culling state is set afresh for each batch, while the stencil and colour masks are restored at
// the end.
void SceneRenderer::drawMeshBatch(const MeshBatch& batch, DrawStats& stats) {
    const GpuMesh& gpu = meshes_.get(batch.mesh);
    if (batch.subMesh < 0 || static_cast<std::size_t>(batch.subMesh) >= gpu.subMeshes.size()) {
        return;
    }
    const GpuMesh::Range range = gpu.subMeshes[static_cast<std::size_t>(batch.subMesh)];
    if (range.indexCount == 0) {
        return;
    }
    const Material& material = *batch.material;
    const ShaderProgram& p =
        *(phase_ == Phase::Glow ? glowPrograms_ : meshPrograms_)[static_cast<std::size_t>(activeSurface_)];
    const Pass pass = passOf(material.shader());
    const bool additive = material.shader() == "Particle";
    const bool blended = material.transparent() || pass == Pass::OutlineFill;
    // Applies to opaque surfaces in the scene phase. A value of 0.25 leaves alpha 0.75, so a
    // quarter of what was drawn before shows through, yet the surface still writes depth like any
    // opaque one.
    const float showThrough = blended || phase_ != Phase::Scene
                                  ? 0.0f
                                  : std::clamp(material.getFloat("_SkyShowThrough"), 0.0f, 1.0f);

    glDepthFunc(depthFunctionOf(material));
    // Front faces run clockwise here. A mirrored instance reverses its winding, so the front-face
    // rule is reversed too; otherwise culling would remove the near side and show the inside.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    if (blended || showThrough > 0.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Blended parts of the backdrop (a planet's rings) keep what they cover from the nebula drawn later.
    const bool writesDepth = pass != Pass::OutlineMask && (!blended || phase_ == Phase::Backdrop);
    glDepthMask(writesDepth ? GL_TRUE : GL_FALSE);
    float extrude = 0.0f;
    Color color = colorOr(material, "_Color", Color::White());
    if (showThrough > 0.0f) {
        color.a = 1.0f - showThrough;
    }
    // Each outline pair owns one stencil bit: the mask sets it where its depth test passes, the fill
    // draws only where it is clear, so an outline keeps off its own object but not off another's.
    const auto outlineBit = static_cast<GLuint>(1u << (batch.outlineGroup & 7));
    if (pass == Pass::OutlineMask) {
        glEnable(GL_STENCIL_TEST);
        // The mask writes 0xFF, but the stencil mask lets just this group's bit through, so bits
        // set by other groups survive.
        glStencilMask(outlineBit);
        glStencilFunc(GL_ALWAYS, 0xFF, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // The mask pass leaves its mark in the stencil buffer alone; its colour and depth writes
        // are both off.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else if (pass == Pass::OutlineFill) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0);
        // Passes where the stored value, reduced to this bit, differs from the bit, that is where
        // the mask has not marked the pixel. The fill pushes the mesh outwards by the outline
        // width, so the rim around the object is what remains.
        glStencilFunc(GL_NOTEQUAL, static_cast<GLint>(outlineBit), outlineBit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        extrude = material.getFloat("_OutlineWidth");
        color = colorOr(material, "_OutlineColor", Color::White());
    } else {
        glDisable(GL_STENCIL_TEST);
    }

    glUniform1i(p.uniform("uShading"), static_cast<int>(shadingOf(material.shader())));
    glUniform1i(p.uniform("uAdditive"), additive ? 1 : 0);
    glUniform4f(p.uniform("uColor"), color.r, color.g, color.b, color.a);
    setRgb(p, "uEmission", colorOr(material, "_EmissionColor", Color::Black()));
    glUniform1f(p.uniform("uGlossiness"), material.getFloat("_Glossiness"));
    // Falls back to the colour chosen above, so a material without a second colour gets the same
    // one twice.
    setRgb(p, "uColor2", colorOr(material, "_Color2", color));
    setRgb(p, "uRimColor", colorOr(material, "_RimColor", Color::Black()));
    glUniform1f(p.uniform("uExtrude"), extrude);
    glUniform1f(p.uniform("uShadowRadius"), material.getFloat("_ShadowRadius"));

    glBindVertexArray(gpu.vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    // A GL 3.3 draw call cannot start at a later instance, so the attributes are moved to the
    // batch's first matrix instead. A matrix takes 64 bytes and fills four vec4 attributes: for
    // first instance 5, column 2 starts at 5 * 64 + 32 = 352.
    const std::size_t base = batch.firstInstance * sizeof(Matrix4);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(GpuMeshCache::kFirstInstanceColumn + column, 4, GL_FLOAT, GL_FALSE,
                              sizeof(Matrix4), offsetOf(base + column * 4 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            offsetOf(range.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.sceneDrawCalls;
    stats.meshInstances += batch.instanceCount;

    if (pass != Pass::Normal) {
        // Reopens the masks the outline passes narrowed. A closed colour mask would make the
        // following draws invisible.
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}

// Draws the opaque meshes a second time with the glow programs, into the target beginGlow set up,
// and lets finish add the result to the caller's framebuffer. When beginGlow returns false the
// picture stays as it is.
void SceneRenderer::drawBloom(const ScenePlan& plan, GLuint framebuffer, int width, int height,
                              DrawStats& stats) {
    if (!bloom_->beginGlow(width, height, effects_.bloomQuality)) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    phase_ = Phase::Glow;
    activeSurface_ = -1;
    const std::size_t backdropEnd = std::min(plan.backdropSteps, plan.steps.size());
    const std::size_t opaqueEnd = std::min(plan.firstBlendedStep, plan.steps.size());
    for (std::size_t i = 0; i < opaqueEnd; ++i) {
        const auto* batch = std::get_if<MeshBatch>(&plan.steps[i]);
        // Steps below opaqueEnd can still be blended, because the backdrop's own blended steps lie
        // there too. Those are skipped along with outline passes and everything that is not a
        // mesh.
        if (batch == nullptr || batch->material->transparent() ||
            passOf(batch->material->shader()) != Pass::Normal) {
            continue;
        }
        // Repeats the depth slices of the main drawing, so scene objects hide the glow of backdrop
        // bodies just as they hide the bodies themselves.
        depthRange(dialect_, i < backdropEnd ? kBackdropNear : 0.0f,
                   i < backdropEnd ? kBackdropFar : kBackdropNear);
        useMeshProgram(plan, width, height, effects_.detail ? surfaceOf(*batch->material) : 0, Phase::Glow);
        drawMeshBatch(*batch, stats);
    }
    depthRange(dialect_, 0.0f, 1.0f);
    glBindVertexArray(0);
    // Leaves the glow phase, so that later mesh drawing selects the normal programs again.
    phase_ = Phase::Scene;
    activeSurface_ = -1;
    bloom_->finish(framebuffer, width, height, effects_.bloomQuality, settings_.bloomStrength, stats);
}

void SceneRenderer::drawNebula(const ScenePlan& plan, int width, int height, DrawStats& stats) {
    const ShaderProgram& p = *nebula_;
    p.use();
    // Half the view's height at distance 1. For 60 degrees that is tan(30) = 0.577, and a window
    // twice as wide as high spans 1.155 sideways. With the three camera axes this describes a view
    // ray for every pixel.
    const float tanHalf = std::tan(plan.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    setVector(p, "uRight", plan.cameraRight);
    setVector(p, "uUp", plan.cameraUp);
    setVector(p, "uForward", plan.cameraForward);
    glUniform2f(p.uniform("uSpan"), tanHalf * aspect, tanHalf);
    setRgb(p, "uBackground", plan.clearColor);
    setRgb(p, "uCloudA", settings_.nebulaA);
    setRgb(p, "uCloudB", settings_.nebulaB);
    // The nebula replaces the cleared pixels instead of mixing with them, which is why it is given
    // the clear colour as its background. It writes no depth, so the stars can still be drawn over
    // it.
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(starArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.sceneDrawCalls;
}

void SceneRenderer::drawSky(const ScenePlan& plan, int height, double seconds, DrawStats& stats) {
    Matrix4 rotation = plan.view;
    // Elements 12 to 14 are the view's translation. Without them the stars turn with the camera
    // but do not shift as it moves, as if infinitely far away.
    rotation[12] = rotation[13] = rotation[14] = 0.0f;
    const ShaderProgram& p = *sky_;
    p.use();
    setMatrix(p, "uViewProjRotation", multiply(plan.projection, rotation));
    // Wrapping at an hour keeps the value small enough for a float to hold fine steps: 3725
    // seconds become 125.
    glUniform1f(p.uniform("uTime"), static_cast<float>(std::fmod(seconds, 3600.0)));
    // Keeps stars about the same apparent size on tall screens: a height of 1920 doubles them,
    // while 960 and below stay at 1.
    glUniform1f(p.uniform("uPointScale"), std::max(1.0f, static_cast<float>(height) / 960.0f));
    glUniform3f(p.uniform("uTint"), 0.9f, 0.93f, 1.0f);
    if (dialect_ == GlslDialect::Core330) {
        // Desktop GL ignores a point size set by the shader unless this is enabled; OpenGL ES has
        // no such switch.
        glEnable(GL_PROGRAM_POINT_SIZE);
    }
    glEnable(GL_BLEND);
    // Adds starlight to what is there, so stars brighten the nebula and do not cut dark squares
    // into it.
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(starArray_.get());
    glDrawArrays(GL_POINTS, 0, settings_.starCount);
    ++stats.sceneDrawCalls;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Vertices reach this program in world space, so the view-projection is the whole transform. It
// turns culling off, and the callers turn it back on after drawing because mesh batches do not
// enable it themselves.
void SceneRenderer::useBlendedTextured(const ScenePlan& plan) {
    // Cables and 3D text: textured, alpha-blended, seen from both sides, never writing depth.
    const ShaderProgram& p = *textured_;
    p.use();
    setMatrix(p, "uTransform", plan.viewProjection);
    glUniform1i(p.uniform("uTexture"), 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
}

void SceneRenderer::drawLine(const ScenePlan& plan, const LineDraw& line, DrawStats& stats) {
    if (line.vertexCount == 0) {
        return;
    }
    useBlendedTextured(plan);
    lines_->clear();
    for (std::size_t i = line.firstVertex; i < line.firstVertex + line.vertexCount; ++i) {
        const LineVertex& v = plan.lineVertices[i];
        // Every vertex samples the middle of the white texture, so the line's own colour comes out
        // unchanged.
        lines_->vertices().push_back({v.position.x, v.position.y, v.position.z, 0.5f, 0.5f, v.color});
    }
    lines_->addAppended(white_, 0);
    stats.sceneDrawCalls += lines_->draw();
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawParticles(const ScenePlan& plan, const ParticleDraw& draw, DrawStats& stats) {
    if (draw.particleCount == 0) {
        return;
    }
    const ShaderProgram& p = *particle_;
    p.use();
    setMatrix(p, "uViewProj", plan.viewProjection);
    setVector(p, "uRight", plan.cameraRight);
    setVector(p, "uUp", plan.cameraUp);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, draw.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(particleArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_.get());
    const std::size_t base = draw.firstParticle * sizeof(ParticleInstance);
    // Moves both per-particle attributes to the system's first particle, as drawMeshBatch does for
    // matrices. The pointer call records the buffer bound at that moment, so the bind above has to
    // come first; the corners in attribute 0 stay as the constructor set them.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          offsetOf(base + offsetof(ParticleInstance, position)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          offsetOf(base + offsetof(ParticleInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(draw.particleCount));
    ++stats.sceneDrawCalls;
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawText(const ScenePlan& plan, const TextMeshDraw& text, DrawStats& stats) {
    Fonts& fonts = text_.fonts();
    const float lineHeightPx = static_cast<float>(fonts.lineHeight(FontFace::Bold, kTextMeshPixels));
    const float metresPerPixel = text.lineHeight / std::max(lineHeightPx, 1.0f);
    // The empty rectangle puts the anchor at the object's origin, so the text hangs from that
    // point.
    const TextBlock block = layoutText(
        text.text, Rect{}, text.anchor, lineHeightPx,
        static_cast<float>(fonts.lineSkip(FontFace::Bold, kTextMeshPixels)), [&](std::string_view line) {
            return static_cast<float>(fonts.width(FontFace::Bold, kTextMeshPixels, line));
        });
    texts_->clear();
    for (const PlacedLine& line : block.lines) {
        const LineTexture* texture = text_.line(FontFace::Bold, kTextMeshPixels, line.text);
        if (texture == nullptr) {
            continue;
        }
        const float x0 = line.x * metresPerPixel;
        const float y0 = line.y * metresPerPixel;
        const float x1 = x0 + static_cast<float>(texture->width) * metresPerPixel;
        const float y1 = y0 + static_cast<float>(texture->height) * metresPerPixel;
        auto corner = [&](float x, float y, float u, float v) {
            // Corners go to world space here on the CPU, so all lines of the text can be drawn
            // with the one transform useBlendedTextured sets.
            const Vector3 w = transformPoint(text.model, {x, y, 0.0f});
            return TexturedVertex{w.x, w.y, w.z, u, v, text.color};
        };
        // The v coordinate runs downwards, with 0 at the top of the line's texture and 1 at the
        // bottom, while y runs up; swapping them would turn the text upside down.
        const TexturedVertex bl = corner(x0, y0, 0, 1);
        const TexturedVertex br = corner(x1, y0, 1, 1);
        const TexturedVertex tl = corner(x0, y1, 0, 0);
        const TexturedVertex tr = corner(x1, y1, 1, 0);
        texts_->add(texture->texture.get(), {bl, br, tr, bl, tr, tl});
    }
    // If no line gave a texture there is nothing to draw, and returning here leaves the GL state
    // as it was.
    if (texts_->empty()) {
        return;
    }
    useBlendedTextured(plan);
    stats.sceneDrawCalls += texts_->draw();
    glEnable(GL_CULL_FACE);
}

} // namespace orbit::client
