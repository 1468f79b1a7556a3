#pragma once
/// A part of the engine that takes a slot in the frame loop (physics, input,
/// services, audio). The engine calls the hooks in frame order:
/// frameStart (after a pending scene load), physicsStep (after FixedUpdate in
/// every fixed step), pointerEvents (before Update), frameEnd (after removals).

namespace orbit {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame, after a pending scene load: deliver queued answers here.
    virtual void frameStart(Engine&) {}
    /// One fixed step of `seconds`, after every component's FixedUpdate.
    virtual void physicsStep(Engine&, float /*seconds*/) {}
    /// Pointer presses and releases on colliders, before Update.
    virtual void pointerEvents(Engine&) {}
    /// End of the frame, after removals.
    virtual void frameEnd(Engine&) {}
    /// A scene load is about to remove the scene's objects (their OnDisable calls follow).
    virtual void sceneUnloading(Engine&) {}
    /// A scene load replaced the scene's objects.
    virtual void sceneLoaded(Engine&) {}
};

} // namespace orbit
