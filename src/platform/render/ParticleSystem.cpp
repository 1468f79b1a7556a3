/*
 * Simulates a particle effect on the CPU and keeps the resulting list ready for drawing. Enabling
 * the component joins the engine's draw list and may start playback, while disabling it leaves the
 * list and drops all particles. Each Update first ages, moves and recolours the existing
 * particles, then works out from the playback clock how many bursts and steady particles are due.
 * Both kinds go through emit, which applies the particle cap and draws random starting positions
 * and directions.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/Mathf.h"
#include "platform/SaturatingCast.h"
#include "platform/Time.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbit {

void ParticleSystem::Awake() {
    // Going through 32 bits keeps a negative seed from sign-extending: -1 becomes 4294967295.
    std::uint64_t seed = static_cast<std::uint32_t>(randomSeed);
    if (randomSeed == 0) {
        // Generation fills the high 32 bits and index the low 32, so different ids give different
        // seeds.
        seed = (static_cast<std::uint64_t>(id().generation) << 32) | id().index;
    }
    random_.setSeed(seed);
}

void ParticleSystem::OnEnable() {
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->particleSystems().add(*this);
    }
    if (playOnAwake) {
        play();
    }
}

void ParticleSystem::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->particleSystems().remove(*this);
    }
    playing_ = false;
    particles_.clear();
    particleCount_ = 0;
}

void ParticleSystem::play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    elapsed_ = 0.0f;
    emitCarry_ = 0.0f;
    // Zero makes the first burst due on the next Update, whatever the frame time.
    nextBurst_ = 0.0f;
    burstsDone_ = false;
}

void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::Update() {
    const float dt = time().deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before the colour step, so the age ratio there stays below 1. The
    // survivors keep their order, oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : particles_) {
        p.color = Color::Lerp(startColor, endColor, p.age / p.lifetime);
    }

    if (playing_) {
        const float before = elapsed_;
        elapsed_ += dt;
        int bursts = 0;
        // A loop, because one frame can span several cycles: with duration 0.1 and a first frame
        // of 0.25 s, bursts due at 0, 0.1 and 0.2 all fire and the next is set to 0.3.
        while (!burstsDone_ && nextBurst_ <= elapsed_) {
            if (bursts == kMostBurstsPerFrame) {
                // Cycles shorter than the frame, or too short to move a time this large at all: the
                // cycles missed are skipped, so no value from a scene, a script or a long run can hold
                // the frame here.
                nextBurst_ = std::nextafter(std::max(elapsed_, elapsed_ + duration),
                                            std::numeric_limits<float>::infinity());
                break;
            }
            emit(burstCount);
            ++bursts;
            // One burst per cycle; a cycle of no length bursts once.
            if (loop && duration > 0.0f) {
                nextBurst_ += duration;
            } else {
                burstsDone_ = true;
            }
        }
        // Without looping, only the part of the frame inside the cycle counts: with duration 5, a
        // frame from 4.75 to 5.25 emits for 0.25 s, and later frames for none.
        const float emitting = loop ? dt : std::max(0.0f, std::min(elapsed_, duration) - before);
        emitCarry_ += emitting * std::max(emissionRate, 0.0f);
        // The fraction carries over so low rates still emit: at 10 per second and 0.25 s frames,
        // 2.5 gives 2 particles, then 0.5 + 2.5 gives 3.
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        emit(SaturatingCast<int>(whole));
        if (!loop && elapsed_ >= duration + startLifetime) {
            playing_ = false;
        }
    }
    particleCount_ = static_cast<int>(particles_.size());
}

void ParticleSystem::emit(int count) {
    // However large maxParticles is set, one system never holds more than this many.
    constexpr int kMostParticles = 10000;
    // Negative when maxParticles was lowered below the live count; emit then returns early.
    // Particles that don't fit are dropped, not queued.
    const int room = std::clamp(maxParticles, 0, kMostParticles) - static_cast<int>(particles_.size());
    const int n = std::min(count, room);
    if (n <= 0 || startLifetime <= 0.0f) {
        return;
    }
    const float cosSpread = std::cos(Mathf::Clamp(coneAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const Transform& frame = transform();
    // The order of the random draws is part of the result: adding, removing or swapping one
    // changes what a given seed plays.
    for (int i = 0; i < n; ++i) {
        // Uniform over the spherical cap around +Z, so wide cones are not bunched at the middle.
        const float cosTheta = 1.0f - random_.value() * (1.0f - cosSpread);
        // Rounding could push the difference slightly below zero, and the square root would then
        // give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.Range(0.0f, 2.0f * Mathf::PI);
        const Vector3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        // The square root spreads origins evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float r = coneRadius * std::sqrt(random_.value());
        const float psi = random_.Range(0.0f, 2.0f * Mathf::PI);
        const Vector3 origin(r * std::cos(psi), r * std::sin(psi), 0.0f);

        Particle p;
        // In world space the transform is applied just once, here, so later movement of the object
        // leaves the particle's path alone.
        p.position = worldSpace ? frame.transformPoint(origin) : origin;
        p.velocity = (worldSpace ? frame.transformDirection(direction) : direction) * startSpeed;
        p.size = startSize;
        p.color = startColor;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("coneRadius", &ParticleSystem::coneRadius)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .field("material", &ParticleSystem::material)
        .field("isPlaying", &ParticleSystem::playing_)
        .field("time", &ParticleSystem::elapsed_)
        .field("particleCount", &ParticleSystem::particleCount_)
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop);
}
ORBIT_REGISTER_COMPONENT(ParticleSystem);

} // namespace orbit
