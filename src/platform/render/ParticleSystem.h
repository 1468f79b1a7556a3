#pragma once
/// Simple particle effects (thruster flames, the damage burst), simulated on the CPU in Update so the
/// renderer only draws particles(). Particles leave from the object's origin (or a disc of coneRadius
/// around it) in random directions within coneAngle of the object's +Z, at startSpeed, and live
/// startLifetime seconds while their colour fades from startColor to endColor.
///
/// A playing system emits emissionRate particles per second and burstCount particles at the start of
/// each cycle of `duration` seconds, at most kMostBurstsPerFrame bursts in one frame (cycles shorter than
/// that are skipped). A looping system cycles until stopped; a non-looping one emits for
/// one cycle and stops itself once its last particles have had their lifetime (duration + startLifetime
/// after play). stop() ends emission and lets live particles fade out; clear() removes them.
/// Random draws come from the system's own generator, seeded from randomSeed or, when that is 0, from
/// the component's id, so the same scene plays the same particles on every run without taking draws
/// from the game's random source.

#include "platform/Color.h"
#include "platform/Random.h"
#include "platform/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Reflection.h"

#include <memory>
#include <vector>

namespace orbit {

struct Particle {
    Vector3 position;   ///< world position, or local to the system's object unless worldSpace
    Vector3 velocity;   ///< metres per second, in the same space as position
    float size = 1;     ///< diameter in metres
    Color color;        ///< current colour, faded by age
    float age = 0;      ///< seconds since emission
    float lifetime = 1; ///< seconds the particle lives in all
};

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;            ///< play whenever the component becomes active and enabled
    bool loop = true;                   ///< cycle until stopped
    float duration = 5.0f;              ///< length of one cycle, seconds
    float emissionRate = 10.0f;         ///< particles per second while emitting
    int burstCount = 0;                 ///< particles emitted at once at the start of each cycle
    float startLifetime = 5.0f;         ///< seconds each particle lives
    float startSpeed = 5.0f;            ///< metres per second at emission
    float startSize = 1.0f;             ///< particle diameter, metres
    Color startColor = Color::White();  ///< colour at emission
    Color endColor = Color::White();    ///< colour at the end of the lifetime
    float coneAngle = 25.0f;            ///< spread around +Z in degrees, 0..90
    float coneRadius = 0.0f;            ///< radius of the emitting disc, metres (0: a point)
    int maxParticles = 1000;            ///< emission pauses while this many are alive
    bool worldSpace = false;            ///< particles stay where emitted when the object moves
    int randomSeed = 0;                 ///< seed of the particle draws; 0: derived from the component id
    std::shared_ptr<Material> material; ///< how particles are shaded; nullptr: the plain "Particle" shader

    /// The most cycle bursts one frame emits, however short the cycles or long the frame.
    static constexpr int kMostBurstsPerFrame = 4;

    /// Starts a new cycle at time 0; does nothing while already playing.
    void play();
    /// Ends emission; live particles keep moving and fade out.
    void stop();
    /// Removes every live particle.
    void clear() { particles_.clear(); }
    /// True from play() until stop() or, without loop, until the system stopped itself.
    bool isPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds since play().
    float playbackTime() const { return elapsed_; }
    /// The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }

    /// Seeds the particle draws.
    void Awake() override;
    /// Joins the draw lists; plays when playOnAwake.
    void OnEnable() override;
    /// Leaves the draw lists, stops and clears.
    void OnDisable() override;
    /// Ages, moves and emits particles by the frame time.
    void Update() override;

    static void Describe(TypeBuilder<ParticleSystem>& type);

private:
    void emit(int count);

    Random random_;
    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    float emitCarry_ = 0.0f;
    float nextBurst_ = 0.0f;
    bool burstsDone_ = false;
    bool playing_ = false;
    int particleCount_ = 0; // mirrors particles_.size() for the state dump
};

} // namespace orbit
