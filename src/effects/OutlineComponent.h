#pragma once
/// The behaviour both outline classes share (OutlineGeneral, and Outline with its settings switch),
/// written once over the class that uses it so that each class keeps its own registry of prepared meshes.
///
/// When created: collects the renderers of its object and active descendants, takes its own copies of
/// "Materials/OutlineMask" and "Materials/OutlineFill" (named "OutlineMask (Instance)" and
/// "OutlineFill (Instance)"), writes smooth normals into texture-coordinate channel 3 of each mesh not
/// yet prepared by this class (stored normals from bakeKeys/bakeValues when the mesh is listed there;
/// zero 2D vectors for skinned meshes) and combines sub-meshes. Enabled: appends the mask then the fill
/// material to every collected renderer; disabled: removes one of each. Material properties are written
/// in the component's frame after something changed. Destroyed: the copies are dropped from the
/// renderers and freed.

#include "effects/ListVector3.h"
#include "effects/OutlineMode.h"
#include "platform/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Reflection.h"

#include <memory>
#include <set>
#include <vector>

namespace orbit {

template <typename Self> class OutlineComponent : public Behaviour {
public:
    using Mode = ::orbit::OutlineMode;
    using ListVector3 = ::orbit::ListVector3;

    /// Meshes whose smooth normals a component of this class has written since the program started.
    /// Held weakly: a mesh that no longer exists is never handed out again, so it cannot be mistaken
    /// for a new one.
    inline static std::set<std::weak_ptr<Mesh>, std::owner_less<std::weak_ptr<Mesh>>> registeredMeshes;

    Mode outlineMode = Mode::OutlineAll; ///< set in the scene
    Color outlineColor = Color::White(); ///< set in the scene
    float outlineWidth = 2.0f;      ///< handed to the fill material: the outline's width in screen pixels
    bool precomputeOutline = false; ///< smooth normals are stored with the object (bakeKeys, bakeValues)
    std::vector<std::shared_ptr<Mesh>> bakeKeys;   ///< meshes whose smooth normals are stored
    std::vector<ListVector3> bakeValues;           ///< element i: the smooth normals of bakeKeys[i]
    std::vector<Ref<Renderer>> renderers;          ///< collected when the component is created
    std::shared_ptr<Material> outlineMaskMaterial; ///< this component's own copy
    std::shared_ptr<Material> outlineFillMaterial; ///< this component's own copy
    bool needsUpdate = false;                      ///< the material properties are to be written again

    Mode OutlineMode() const { return outlineMode; }
    /// Takes effect on the materials in the component's next frame.
    void SetOutlineMode(Mode mode);
    Color OutlineColor() const { return outlineColor; }
    /// Takes effect on the materials in the component's next frame.
    void SetOutlineColor(Color color);
    float OutlineWidth() const { return outlineWidth; }
    /// Takes effect on the materials in the component's next frame.
    void SetOutlineWidth(float width);

    /// What changing a value in the scene editor does: marks the materials for an update, keeps
    /// bakeKeys and bakeValues paired (empty unless precomputeOutline), and bakes when they are due.
    /// The outline bake tool calls it; it never runs during play.
    void EditorChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Writes the material properties when they are due.
    void applyPendingUpdate();
    /// Registers the fields shared by both classes, in declaration order.
    template <typename T> static void describeShared(TypeBuilder<T>& type);

private:
    void Bake();
    void LoadSmoothNormals();
    static std::vector<Vector3> SmoothNormals(const Mesh& mesh);
    static void CombineSubmeshes(Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials);
    void UpdateMaterialProperties();
    std::shared_ptr<Material> copyOf(std::string_view path, std::string_view shader, std::string name) const;
};

template <typename Self>
template <typename T>
void OutlineComponent<Self>::describeShared(TypeBuilder<T>& type) {
    type.field("outlineMode", &OutlineComponent::outlineMode)
        .field("outlineColor", &OutlineComponent::outlineColor)
        .field("outlineWidth", &OutlineComponent::outlineWidth)
        .field("precomputeOutline", &OutlineComponent::precomputeOutline)
        .field("bakeKeys", &OutlineComponent::bakeKeys)
        .field("bakeValues", &OutlineComponent::bakeValues)
        .field("renderers", &OutlineComponent::renderers)
        .field("outlineMaskMaterial", &OutlineComponent::outlineMaskMaterial)
        .field("outlineFillMaterial", &OutlineComponent::outlineFillMaterial)
        .field("needsUpdate", &OutlineComponent::needsUpdate);
}

} // namespace orbit
