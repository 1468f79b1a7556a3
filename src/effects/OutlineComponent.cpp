/*
 * Draws outlines by adding two extra materials, a mask and a fill, to the renderers at and below
 * an object. Awake collects the renderers, makes the component's own material copies and prepares
 * the meshes; OnEnable and OnDisable add and remove the copies, and OnDestroy lets them go. The
 * setters only raise needsUpdate; applyPendingUpdate later writes the values into the copies.
 * EditorChanged and Bake fill bakeKeys and bakeValues, which LoadSmoothNormals uses in place of
 * computing normals.
 */
#include "effects/OutlineComponent.h"

#include "effects/Outline.h"
#include "effects/OutlineGeneral.h"
#include "effects/OutlineMeshes.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <optional>

namespace orbit {
namespace {

/// Every T on an object and its active descendants, depth first in child order. Inactive children are
/// left out with everything below them.
template <typename T> std::vector<T*> componentsBelow(GameObject& root) {
    std::vector<T*> found;
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    auto visit = [&](auto& self, GameObject& object) -> void {
        for (T* component : object.getComponents<T>()) {
            found.push_back(component);
        }
        Transform& transform = object.transform();
        for (int i = 0; i < transform.childCount(); ++i) {
            GameObject& child = transform.child(i).gameObject();
            // Only children are tested; the root is visited even when it is inactive itself.
            if (child.activeSelf()) {
                self(self, child);
            }
        }
    };
    visit(visit, root);
    return found;
}

// Takes out one entry at most, the counterpart of the single entry OnEnable adds; a material not
// in the list is no error.
void removeFirst(std::vector<std::shared_ptr<Material>>& list, const std::shared_ptr<Material>& material) {
    const auto at = std::find(list.begin(), list.end(), material);
    if (at != list.end()) {
        list.erase(at);
    }
}

} // namespace

template <typename Self> void OutlineComponent<Self>::SetOutlineMode(Mode mode) {
    outlineMode = mode;
    needsUpdate = true;
}

template <typename Self> void OutlineComponent<Self>::SetOutlineColor(Color color) {
    outlineColor = color;
    needsUpdate = true;
}

template <typename Self> void OutlineComponent<Self>::SetOutlineWidth(float width) {
    outlineWidth = width;
    needsUpdate = true;
}

// Has to run before OnEnable, which appends the materials made here. The renderers are gathered
// only now, so children added or activated later get no outline from this component.
template <typename Self> void OutlineComponent<Self>::Awake() {
    renderers.clear();
    for (Renderer* renderer : componentsBelow<Renderer>(gameObject())) {
        renderers.push_back(renderer->ref<Renderer>());
    }
    outlineMaskMaterial = copyOf("Materials/OutlineMask", "OutlineMask", "OutlineMask (Instance)");
    outlineFillMaterial = copyOf("Materials/OutlineFill", "OutlineFill", "OutlineFill (Instance)");
    LoadSmoothNormals();
    needsUpdate = true;
}

template <typename Self>
std::shared_ptr<Material> OutlineComponent<Self>::copyOf(std::string_view path, std::string_view shader,
                                                         std::string name) const {
    // A missing resource is already on the log; a bare material of the right shader keeps the outline
    // drawable rather than leaving a hole in the renderers' lists.
    const std::shared_ptr<Material> shared = MaterialLibrary::of(engine()).load(path);
    // A copy of the loaded material lets each component set its own colour and width without
    // changing the shared one.
    auto copy = shared != nullptr ? std::make_shared<Material>(*shared)
                                  : std::make_shared<Material>(std::string(shader));
    copy->setName(std::move(name));
    return copy;
}

template <typename Self> void OutlineComponent<Self>::LoadSmoothNormals() {
    // Entries of meshes that no longer exist can never match again; dropping them keeps the set small.
    std::erase_if(registeredMeshes, [](const std::weak_ptr<Mesh>& mesh) { return mesh.expired(); });
    for (MeshFilter* filter : componentsBelow<MeshFilter>(gameObject())) {
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
        // The null test comes first, so no empty entry is registered. A mesh shared by several
        // filters is prepared only for the first one that registers it.
        if (mesh == nullptr || !registeredMeshes.insert(mesh).second) {
            continue;
        }
        // Compares pointers, not names or contents: a baked list is used only for the very same
        // mesh object.
        const auto baked = std::find(bakeKeys.begin(), bakeKeys.end(), mesh);
        const auto index = static_cast<std::size_t>(baked - bakeKeys.begin());
        std::optional<std::vector<Vector3>> stored;
        // The two lists run in parallel, and the size check covers a key that has no value at its
        // index.
        if (baked != bakeKeys.end() && index < bakeValues.size()) {
            stored = bakeValues[index].data;
        }
        const Renderer* renderer = filter->gameObject().getComponent<Renderer>();
        // Copied because the callback below may run later, after OnEnable has lengthened the
        // renderer's list; the submesh step needs the count without the outline materials. Left
        // unset when there is no renderer, which is different from an empty list.
        std::optional<std::vector<std::shared_ptr<Material>>> materials;
        if (renderer != nullptr) {
            materials = renderer->materials;
        }
        // A mesh not made yet (the headless runner never draws) is prepared once it is made.
        mesh->changeOnceMade([stored = std::move(stored), materials = std::move(materials)](Mesh& made) {
            // Stored normals count only if there is one per vertex: 24 stored for a mesh of 30
            // vertices means they are computed instead. The callback holds no pointer to the
            // component, so it may outlive it.
            const bool useStored =
                stored.has_value() && stored->size() == static_cast<std::size_t>(made.vertexCount());
            made.setUVs(kOutlineNormalChannel, useStored ? *stored : SmoothNormals(made));
            if (materials.has_value()) {
                CombineSubmeshes(made, *materials);
            }
        });
    }
    for (SkinnedMeshRenderer* skinned : componentsBelow<SkinnedMeshRenderer>(gameObject())) {
        const std::shared_ptr<Mesh>& mesh = skinned->sharedMesh();
        if (mesh == nullptr || !registeredMeshes.insert(mesh).second) {
            continue;
        }
        // Skinned meshes get zeros in the channel that holds smooth normals for the others; baked
        // lists are not consulted for them. This is done right away, without waiting for the mesh
        // to be made.
        mesh->setUVs(kOutlineNormalChannel,
                     std::vector<Vector2>(static_cast<std::size_t>(mesh->vertexCount()), Vector2{0, 0}));
        CombineSubmeshes(*mesh, skinned->materials);
    }
}

template <typename Self> std::vector<Vector3> OutlineComponent<Self>::SmoothNormals(const Mesh& mesh) {
    return computeSmoothNormals(mesh);
}

template <typename Self>
void OutlineComponent<Self>::CombineSubmeshes(Mesh& mesh,
                                              const std::vector<std::shared_ptr<Material>>& materials) {
    // Only the number of materials matters here, not which ones they are.
    combineSubmeshes(mesh, materials.size());
}

// Puts the mask and then the fill at the end of each list, so a renderer with two materials of its
// own has four afterwards and its own keep their indices.
template <typename Self> void OutlineComponent<Self>::OnEnable() {
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            std::vector<std::shared_ptr<Material>> materials = renderer->materials;
            materials.push_back(outlineMaskMaterial);
            materials.push_back(outlineFillMaterial);
            renderer->materials = std::move(materials);
        }
    }
}

template <typename Self> void OutlineComponent<Self>::OnDisable() {
    for (const Ref<Renderer>& renderer : renderers) {
        // A reference whose renderer is gone tests false and is passed over.
        if (renderer) {
            std::vector<std::shared_ptr<Material>> materials = renderer->materials;
            removeFirst(materials, outlineMaskMaterial);
            removeFirst(materials, outlineFillMaterial);
            renderer->materials = std::move(materials);
        }
    }
}

template <typename Self> void OutlineComponent<Self>::OnDestroy() {
    // A material is destroyed by dropping every hold on it; renderers that still list a copy (one enabled
    // more often than disabled by other code) must not draw a freed material.
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            // Removes every occurrence, where OnDisable removes one per call.
            std::erase(renderer->materials, outlineMaskMaterial);
            std::erase(renderer->materials, outlineFillMaterial);
        }
    }
    // Released only after the loop, which needs these pointers to recognise the entries to remove.
    outlineMaskMaterial.reset();
    outlineFillMaterial.reset();
}

// Several setter calls between two frame steps lead to one write of the properties.
template <typename Self> void OutlineComponent<Self>::applyPendingUpdate() {
    if (needsUpdate) {
        needsUpdate = false;
        UpdateMaterialProperties();
    }
}

template <typename Self> void OutlineComponent<Self>::UpdateMaterialProperties() {
    // The copies do not exist before Awake or after OnDestroy. The request is dropped in that
    // case, but Awake raises needsUpdate again once it has made them.
    if (outlineMaskMaterial == nullptr || outlineFillMaterial == nullptr) {
        return;
    }
    outlineFillMaterial->setColor("_OutlineColor", outlineColor);
    const std::optional<OutlineModeValues> values = outlineModeValues(outlineMode);
    // A mode without values changes the colour only; the depth tests and width keep what was last
    // written.
    if (!values) {
        return;
    }
    outlineMaskMaterial->setFloat("_ZTest", values->maskZTest);
    outlineFillMaterial->setFloat("_ZTest", values->fillZTest);
    // Modes that do not use the width draw with 0, while outlineWidth keeps its value for a later
    // change of mode.
    outlineFillMaterial->setFloat("_OutlineWidth", values->usesWidth ? outlineWidth : 0.0f);
}

template <typename Self> void OutlineComponent<Self>::EditorChanged() {
    needsUpdate = true;
    // Drops lists that are unwanted or out of step: 3 keys with 2 values are both cleared, then
    // baked afresh below if precomputeOutline is set. Full lists of equal length are kept even if
    // the meshes have changed, so a caller who wants a new bake must empty them first.
    if ((!precomputeOutline && !bakeKeys.empty()) || bakeKeys.size() != bakeValues.size()) {
        bakeKeys.clear();
        bakeValues.clear();
    }
    if (precomputeOutline && bakeKeys.empty()) {
        Bake();
    }
}

// Appends without clearing, so both lists must be empty on entry, as EditorChanged ensures. Only
// MeshFilter meshes are baked.
template <typename Self> void OutlineComponent<Self>::Bake() {
    // Raw pointers are enough, as the set lives only for this call and serves to list a shared
    // mesh once.
    std::set<const Mesh*> baked;
    for (MeshFilter* filter : componentsBelow<MeshFilter>(gameObject())) {
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
        if (mesh == nullptr || !baked.insert(mesh.get()).second) {
            continue;
        }
        bakeKeys.push_back(mesh);
        bakeValues.push_back(ListVector3{SmoothNormals(*mesh)});
    }
}

// The member definitions are in this source file, so each class built on the template needs its
// own line here or it will not link.
template class OutlineComponent<OutlineGeneral>;
template class OutlineComponent<Outline>;

} // namespace orbit
