/*
 * Turns the live scene into a flat, ordered list of draws. planScene reads the camera and light,
 * then lets the add functions collect unsorted items while line vertices and particles go straight
 * into the plan's shared arrays. It sorts the items, merges equal mesh neighbours into batches and
 * records where the backdrop and the opaque steps end. Mesh matrices enter the plan after sorting,
 * because a batch refers to a contiguous range of them. Batches hold plain pointers to materials,
 * so a plan must be used while those materials still exist.
 */
#include "app/client/ScenePlan.h"

#include "app/client/DebugOverlay.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace orbit::client {
namespace {

/// Queues above this draw back to front with blending, as transparent surfaces must.
constexpr int kLastOpaqueQueue = 2500;

// A point p lies on the inner side when Dot(normal, p) + offset is positive. With a unit normal
// that sum is the distance in world units, which is what lets sphereVisible compare it with a
// radius.
struct Plane {
    Vector3 normal;
    float offset = 0;
};

/// The six planes bounding what the camera sees, facing inwards.
std::array<Plane, 6> frustumPlanes(const Matrix4& m) {
    // Picks row r out of the column-major array, whose elements lie four apart: row 1 is m[1],
    // m[5], m[9], m[13].
    auto row = [&](int r) {
        return std::array<float, 4>{m[static_cast<std::size_t>(r)], m[static_cast<std::size_t>(4 + r)],
                                    m[static_cast<std::size_t>(8 + r)], m[static_cast<std::size_t>(12 + r)]};
    };
    const auto r0 = row(0);
    const auto r1 = row(1);
    const auto r2 = row(2);
    const auto r3 = row(3);
    std::array<Plane, 6> planes;
    // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. Each bound is
    // one plane: row 3 plus the axis row for the lower side, row 3 minus it for the upper.
    const std::array<std::pair<const std::array<float, 4>*, float>, 6> sources{
        {{&r0, 1.0f}, {&r0, -1.0f}, {&r1, 1.0f}, {&r1, -1.0f}, {&r2, 1.0f}, {&r2, -1.0f}}};
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const auto& r = *sources[i].first;
        const float s = sources[i].second;
        const Vector3 n{r3[0] + s * r[0], r3[1] + s * r[1], r3[2] + s * r[2]};
        const float length = n.magnitude();
        const float d = r3[3] + s * r[3];
        planes[i] = length > 0.0f ? Plane{n / length, d / length} : Plane{{0, 0, 0}, 1.0f};
    }
    return planes;
}

// A sphere is dropped once it lies wholly behind one plane: with radius 2, a centre 1.5 outside
// stays and one 2.5 outside goes. Near a corner of the view a sphere can pass all six tests and
// still be out of sight, which costs a draw but loses no picture.
bool sphereVisible(const std::array<Plane, 6>& planes, Vector3 center, float radius) {
    return std::all_of(planes.begin(), planes.end(), [&](const Plane& plane) {
        return Vector3::Dot(plane.normal, center) + plane.offset >= -radius;
    });
}

// White is the neutral factor, so callers can multiply by the result whether or not there is a
// material.
Color tintOf(const Material* material) {
    return material != nullptr && material->hasProperty("_Color") ? material->getColor("_Color")
                                                                  : Color::White();
}

/// One thing to draw before sorting.
struct Item {
    int queue = Material::kGeometryQueue;
    bool backdrop = false; ///< on the scenery layer
    float distance = 0;    ///< from the camera, for back-to-front order
    DrawStep step;
    Matrix4 instance{}; ///< mesh items: the model matrix
};

bool isBlendedQueue(int queue) {
    return queue > kLastOpaqueQueue;
}

/// Opaque order: by queue, then grouped by what a batch shares.
bool opaqueBefore(const Item& a, const Item& b) {
    if (a.queue != b.queue) {
        return a.queue < b.queue;
    }
    // Within one queue the kinds of step are kept apart, in the order of the DrawStep variant, so
    // that a line or text does not split a run of equal meshes.
    if (a.step.index() != b.step.index()) {
        return a.step.index() < b.step.index();
    }
    const auto* ma = std::get_if<MeshBatch>(&a.step);
    const auto* mb = std::get_if<MeshBatch>(&b.step);
    // Equal indices mean both are meshes or neither is. Two non-mesh steps count as equal, and the
    // stable sort leaves them in the order they were collected.
    if (ma == nullptr || mb == nullptr) {
        return false;
    }
    // std::less gives unrelated pointers a consistent total order, which the built-in < does not
    // promise. The order itself means nothing; it just brings equal materials and meshes side by
    // side.
    std::less<const void*> less;
    if (ma->material != mb->material) {
        return less(ma->material, mb->material);
    }
    if (ma->mesh != mb->mesh) {
        return less(ma->mesh.get(), mb->mesh.get());
    }
    if (ma->subMesh != mb->subMesh) {
        return ma->subMesh < mb->subMesh;
    }
    return ma->mirrored < mb->mirrored;
}

// Compares what one instanced draw call must share. The fields match those opaqueBefore sorts by;
// a new field that splits batches belongs in both, or equal batches end up scattered.
bool sameBatch(const MeshBatch& a, const MeshBatch& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material && a.mirrored == b.mirrored;
}

/// Hands out the outline stencil bits: one per mask material, shared with the fill that follows it.
class OutlineGroups {
public:
    static constexpr int kBits = 8;

    /// The group of a material in a renderer's list, read in list order.
    int groupOf(const Material& material) {
        if (material.shader() == "OutlineMask") {
            // The map's size before insertion is the next number, so masks get 0, 1, 2 and so on,
            // and the ninth wraps to 8 % 8 = 0. A mask material met again, even on another
            // renderer, keeps its first number.
            const auto [at, added] = groups_.try_emplace(&material, static_cast<int>(groups_.size()) % kBits);
            lastMask_ = at->second;
            return lastMask_;
        }
        if (material.shader() == "OutlineFill") {
            if (lastMask_ >= 0) {
                return lastMask_;
            }
            // A fill with no mask before it in this renderer's list takes a number of its own,
            // keyed by the fill material.
            return groups_.try_emplace(&material, static_cast<int>(groups_.size()) % kBits).first->second;
        }
        return 0;
    }
    /// A new renderer's list begins.
    void nextRenderer() { lastMask_ = -1; }

private:
    std::map<const Material*, int> groups_;
    int lastMask_ = -1;
};

// Culls whole renderers by bounding sphere, then adds one item per material that has triangles to
// draw. All items of a renderer share one distance, which lets the stable sort keep its blended
// materials in list order when their queues are equal.
void addRenderers(RenderRegistry& registry, const std::array<Plane, 6>& planes, Vector3 eye, int sceneryLayer,
                  std::vector<Item>& items, ScenePlan& plan) {
    OutlineGroups outlineGroups;
    for (Renderer* renderer : registry.renderers().items()) {
        if (!renderer->isActiveAndEnabled() || !renderer->gameObject().activeInHierarchy()) {
            continue;
        }
        std::shared_ptr<Mesh> mesh = renderer->drawnMesh();
        if (mesh == nullptr || mesh->vertexCount() == 0 || renderer->materials.empty()) {
            continue;
        }
        const Transform& transform = renderer->transform();
        const Vector3 scale = transform.lossyScale();
        const Matrix4 model = trsMatrix(transform.position(), transform.rotation(), scale);
        const Vector3 center = transformPoint(model, mesh->bounds().center);
        // The largest scale stretches the sphere enough for every axis. Extents (3, 4, 0) have
        // length 5, so scale (1, -2, 1) gives radius 10; without std::abs a negative scale would
        // shrink or invert it.
        const float largestScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        if (!sphereVisible(planes, center, mesh->bounds().extents.magnitude() * largestScale)) {
            ++plan.culledRenderers;
            continue;
        }
        // An odd number of negative factors turns triangles inside out: (-1, 1, 1) is mirrored,
        // (-1, -1, 1) is not. The winding is set per draw call, so the two kinds cannot share a
        // batch.
        const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
        const float distance = Vector3::Distance(center, eye);
        outlineGroups.nextRenderer();
        for (std::size_t i = 0; i < renderer->materials.size(); ++i) {
            const int sub = Renderer::subMeshForMaterial(static_cast<int>(i), mesh->subMeshCount());
            if (sub < 0 || mesh->triangles(sub).empty()) {
                continue;
            }
            const Material* material =
                renderer->materials[i] != nullptr ? renderer->materials[i].get() : &defaultMaterial();
            Item item;
            item.queue = material->renderQueue();
            item.backdrop = sceneryLayer >= 0 && renderer->gameObject().layer() == sceneryLayer;
            item.distance = distance;
            // The range 0, 1 is provisional; planScene sets the first instance once the sorted
            // position is known.
            item.step = MeshBatch{mesh, sub, material, mirrored, 0, 1, outlineGroups.groupOf(*material)};
            item.instance = model;
            items.push_back(std::move(item));
        }
    }
}

/// The ribbon of a line as triangles facing the eye; width and colour follow the length along the line.
void addLines(RenderRegistry& registry, Vector3 eye, std::vector<Item>& items, ScenePlan& plan) {
    for (LineRenderer* line : registry.lines().items()) {
        if (!line->isActiveAndEnabled() || line->positionCount() < 2) {
            continue;
        }
        std::vector<Vector3> points;
        points.reserve(line->positions.size() + 1);
        for (const Vector3& p : line->positions) {
            points.push_back(line->useWorldSpace ? p : line->transform().transformPoint(p));
        }
        if (line->loop) {
            points.push_back(points.front());
        }
        // Distance covered up to each point, so width and colour change evenly along the line
        // however unevenly its points are spaced. Points at 0, 1 and 4 metres get t = 0, 0.25 and
        // 1.
        std::vector<float> along(points.size(), 0.0f);
        for (std::size_t i = 1; i < points.size(); ++i) {
            along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
        }
        const float total = along.back();
        const Color tint = tintOf(line->material.get());
        std::vector<std::pair<LineVertex, LineVertex>> edges;
        edges.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Inner points take their direction from both neighbours, so adjoining segments share
            // an edge and the ribbon has no gap at a bend. The end points use themselves in place
            // of the missing neighbour.
            const Vector3 previous = points[i > 0 ? i - 1 : i];
            const Vector3 next = points[i + 1 < points.size() ? i + 1 : i];
            // When all points coincide the length is zero, so t follows the index instead. At
            // least two points got this far, so the divisor is 1 or more.
            const float t = total > 0.0f ? along[i] / total
                                         : static_cast<float>(i) / static_cast<float>(points.size() - 1);
            const float width = line->startWidth + (line->endWidth - line->startWidth) * t;
            const Color color = Color::Lerp(line->startColor, line->endColor, t) * tint;
            // The side vector is perpendicular to both the line and the direction to the eye,
            // which turns the ribbon's flat face to the camera. Half the width goes to either
            // side.
            const Vector3 side =
                Vector3::Cross(next - previous, eye - points[i]).normalized() * (width * 0.5f);
            edges.push_back({{points[i] - side, color}, {points[i] + side, color}});
        }
        LineDraw draw{plan.lineVertices.size(), 0};
        // Two triangles per segment, over the edge pairs at its ends: three points make two
        // segments and 12 vertices.
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            const auto& [a0, a1] = edges[i];
            const auto& [b0, b1] = edges[i + 1];
            plan.lineVertices.insert(plan.lineVertices.end(), {a0, a1, b1, a0, b1, b0});
        }
        draw.vertexCount = plan.lineVertices.size() - draw.firstVertex;
        Item item;
        item.queue = line->material != nullptr ? line->material->renderQueue() : Material::kTransparentQueue;
        // One distance has to stand for the whole ribbon, so the middle point is used; five points
        // take index 2.
        item.distance = Vector3::Distance(points[points.size() / 2], eye);
        item.step = draw;
        items.push_back(std::move(item));
    }
}

// Copies particles in world space with the material's tint already applied, so drawing them needs
// no material. A system is sorted as a whole by its object's position; its particles keep their
// own order.
void addParticles(RenderRegistry& registry, Vector3 eye, std::vector<Item>& items, ScenePlan& plan) {
    for (ParticleSystem* system : registry.particleSystems().items()) {
        if (!system->isActiveAndEnabled() || system->particles().empty()) {
            continue;
        }
        const Material* material = system->material.get();
        const Color tint = tintOf(material);
        ParticleDraw draw{plan.particles.size(), system->particles().size(),
                          material == nullptr || material->shader() == "Particle"};
        for (const Particle& particle : system->particles()) {
            const Vector3 position = system->worldSpace
                                         ? particle.position
                                         : system->transform().transformPoint(particle.position);
            plan.particles.push_back({position, particle.size, particle.color * tint});
        }
        Item item;
        item.queue = material != nullptr ? material->renderQueue() : Material::kTransparentQueue;
        item.distance = Vector3::Distance(system->transform().position(), eye);
        item.step = draw;
        items.push_back(std::move(item));
    }
}

void addTexts(RenderRegistry& registry, Vector3 eye, std::vector<Item>& items) {
    for (TextMesh* text : registry.texts().items()) {
        if (!text->isActiveAndEnabled() || text->text.empty()) {
            continue;
        }
        const Transform& transform = text->transform();
        // A font size of zero or less counts as 13. The line height is characterSize * points /
        // 10, so character size 1 at that default gives 1.3 metres before the object's scale.
        const float points = static_cast<float>(text->fontSize > 0 ? text->fontSize : 13);
        Item item;
        item.queue = Material::kTransparentQueue;
        item.distance = Vector3::Distance(transform.position(), eye);
        item.step =
            TextMeshDraw{text->text, text->color, text->characterSize * points / 10.0f, text->anchor,
                         trsMatrix(transform.position(), transform.rotation(), transform.lossyScale())};
        items.push_back(std::move(item));
    }
}

// The first enabled light found wins and the others are ignored. Position and direction are both
// filled in whatever its type, and a range of zero or less becomes 0.001 so that it stays
// positive.
LightInfo findLight(Engine& engine) {
    for (Light* light : engine.scene().findObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled()) {
            continue;
        }
        LightInfo info;
        info.fromScene = true;
        info.point = light->type == LightType::Point;
        info.direction = light->transform().forward();
        info.position = light->transform().position();
        info.color = light->color * light->intensity;
        info.range = light->range > 0.0f ? light->range : 0.001f;
        return info;
    }
    LightInfo fallback;
    // The default direction (0.3, -0.8, 0.5) is about 0.99 long, and LightInfo promises a unit
    // vector.
    fallback.direction = fallback.direction.normalized();
    return fallback;
}

Camera* viewCamera(Engine& engine) {
    if (Camera* main = Camera::main(engine.scene())) {
        return main;
    }
    const std::vector<Camera*> cameras = Camera::allCameras(engine);
    return cameras.empty() ? nullptr : cameras.front();
}

} // namespace

const Material& defaultMaterial() {
    // Built on first use and kept for the whole run. Its one address is what lets renderers with
    // empty entries share a batch, since batches compare materials by pointer.
    static const Material material = [] {
        Material m("Lit");
        m.setName("Default");
        m.setColor("_Color", Color(0.8f, 0.8f, 0.8f, 1.0f));
        m.setFloat("_Glossiness", 0.3f);
        return m;
    }();
    return material;
}

ScenePlan planScene(Engine& engine, Vector2 screenSize) {
    ScenePlan plan;
    Camera* camera = viewCamera(engine);
    RenderRegistry* registry = RenderRegistry::find(engine);
    if (camera == nullptr) {
        return plan;
    }
    plan.hasCamera = true;
    plan.clearColor = camera->clearColor;
    plan.fieldOfView = camera->fieldOfView;
    plan.farClip = camera->farClip;
    plan.view = camera->viewMatrix();
    plan.projection = camera->projectionMatrix(screenSize);
    plan.viewProjection = multiply(plan.projection, plan.view);
    const Transform& eye = camera->transform();
    plan.cameraPosition = eye.position();
    plan.cameraRight = eye.right();
    plan.cameraUp = eye.up();
    plan.cameraForward = eye.forward();
    plan.light = findLight(engine);
    // Without a registry there is nothing to collect, but camera and light are already set, so the
    // sky can still be drawn.
    if (registry == nullptr) {
        return plan;
    }

    std::vector<Item> items;
    addRenderers(*registry, frustumPlanes(plan.viewProjection), plan.cameraPosition,
                 engine.settings().layerByName(kSceneryLayer), items, plan);
    addLines(*registry, plan.cameraPosition, items, plan);
    addParticles(*registry, plan.cameraPosition, items, plan);
    addTexts(*registry, plan.cameraPosition, items);

    // The sort must be stable: blended items at equal distance, such as two materials of one
    // renderer, keep the order in which they were added.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.backdrop != b.backdrop) {
            return a.backdrop;
        }
        const bool blendedA = isBlendedQueue(a.queue);
        const bool blendedB = isBlendedQueue(b.queue);
        if (blendedA != blendedB || a.queue != b.queue) {
            return a.queue < b.queue;
        }
        return blendedA ? a.distance > b.distance : opaqueBefore(a, b);
    });

    // The backdrop comes first; within it and within the rest queues ascend, so the opaque steps come first.
    // A material fixes its queue, so items that may share a batch are always in the same queue.
    plan.instances.reserve(items.size());
    for (Item& item : items) {
        // Keeps a batch from running across the end of the backdrop. With three backdrop steps so
        // far, the first other item sees 3 > 3, which is false, and starts a new step even if its
        // mesh and material match.
        const bool samePart = item.backdrop || plan.steps.size() > plan.backdropSteps;
        if (auto* batch = std::get_if<MeshBatch>(&item.step)) {
            MeshBatch* last = plan.steps.empty() ? nullptr : std::get_if<MeshBatch>(&plan.steps.back());
            // Merging into the last step alone keeps a batch's matrices side by side. Sorted
            // meshes A, A, B give A with first 0 and count 2, then B with first 2; a line between
            // the two As would leave two batches.
            if (last != nullptr && samePart && sameBatch(*last, *batch)) {
                ++last->instanceCount;
                plan.instances.push_back(item.instance);
                continue;
            }
            batch->firstInstance = plan.instances.size();
            batch->instanceCount = 1;
            plan.instances.push_back(item.instance);
        }
        plan.steps.push_back(std::move(item.step));
        if (item.backdrop) {
            plan.backdropSteps = plan.steps.size();
            if (!isBlendedQueue(item.queue)) {
                plan.firstBackdropBlendedStep = plan.steps.size();
            }
        } else if (!isBlendedQueue(item.queue)) {
            plan.firstBlendedStep = plan.steps.size();
        }
    }
    // With no opaque step outside the backdrop the index is still 0. Raising it to backdropSteps
    // keeps the ranges in order: two backdrop steps and one blended step give 2, not 0.
    plan.firstBlendedStep = std::max(plan.firstBlendedStep, plan.backdropSteps);
    if (const DebugDraw* overlay = DebugDraw::of(engine)) {
        addDebugOverlay(*overlay, plan);
    }
    return plan;
}

} // namespace orbit::client
