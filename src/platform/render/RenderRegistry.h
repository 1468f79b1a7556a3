#pragma once
/// What there is to draw: every active and enabled renderer, line, 3D text and particle system of
/// the running scene, in the order they became active. The drawables add themselves in OnEnable and
/// leave in OnDisable, so the renderer reads these lists each frame instead of walking the scene.
/// Pointers are valid until the end of the current frame's work (a removal takes them out first).

#include "platform/scene/EngineSystem.h"

#include <algorithm>
#include <vector>

namespace orbit {

class Engine;
class LineRenderer;
class ParticleSystem;
class Renderer;
class TextMesh;

/// One kind of drawable, in activation order.
template <typename T> class DrawList {
public:
    /// Appends a drawable that became active and enabled.
    void add(T& item) { items_.push_back(&item); }
    /// Takes out a drawable that stopped being active and enabled.
    void remove(T& item) { std::erase(items_, &item); }
    /// The drawables, in activation order.
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

class RenderRegistry : public EngineSystem {
public:
    /// The engine's registry (one of the standard systems); nullptr when the engine has none.
    static RenderRegistry* find(Engine& engine);

    /// Mesh renderers and skinned mesh renderers.
    DrawList<Renderer>& renderers() { return renderers_; }
    /// Line renderers.
    DrawList<LineRenderer>& lines() { return lines_; }
    /// 3D texts.
    DrawList<TextMesh>& texts() { return texts_; }
    /// Particle systems (their live particles may outlast emission).
    DrawList<ParticleSystem>& particleSystems() { return particles_; }

private:
    DrawList<Renderer> renderers_;
    DrawList<LineRenderer> lines_;
    DrawList<TextMesh> texts_;
    DrawList<ParticleSystem> particles_;
};

} // namespace orbit
