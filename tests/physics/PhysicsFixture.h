#pragma once
// A small physics world built in code on a real engine, stepped one fixed step per frame, with a
// component that records every contact event its object receives.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {

/// Records the trigger and collision events of its object, in order.
class ContactRecorder : public Behaviour {
public:
    struct Entry {
        std::string kind;              ///< TriggerEnter, TriggerExit, CollisionEnter, CollisionExit
        std::string other;             ///< the other collider's object name
        Vector3 position;              ///< this object's world position when the event came
        std::string otherBody;         ///< collisions: the other side's body's object name, or empty
        Vector3 relativeVelocity;      ///< collisions
        std::vector<Vector3> contacts; ///< collisions
    };
    std::vector<Entry> entries;
    /// Runs after each entry is recorded, with the other collider (to act from inside a handler).
    std::function<void(ContactRecorder&, Collider& other, const Entry&)> onEvent;

    void OnTriggerEnter(Collider& other) override { record("TriggerEnter", other, nullptr); }
    void OnTriggerExit(Collider& other) override { record("TriggerExit", other, nullptr); }
    void OnCollisionEnter(const Collision& collision) override {
        record("CollisionEnter", *collision.collider, &collision);
    }
    void OnCollisionExit(const Collision& collision) override {
        record("CollisionExit", *collision.collider, &collision);
    }

    /// Entries of one kind.
    int count(const std::string& kind) const;
    /// "Kind:Other" for every entry, in order.
    std::vector<std::string> summary() const;
    const Entry* first(const std::string& kind) const;

    static void Describe(TypeBuilder<ContactRecorder>& type);

private:
    void record(const char* kind, Collider& other, const Collision* collision);
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    Engine& engine() { return fixture_.engine(); }
    Scene& scene() { return fixture_.scene(); }
    PhysicsWorld& world() { return *PhysicsWorld::of(engine()); }
    EngineFixture& fixture() { return fixture_; }

    /// Runs frames of exactly one fixed step each.
    void steps(int count) { fixture_.frames(count, kStep); }

    GameObject& object(const std::string& name, Vector3 position, GameObject* parent = nullptr);
    GameObject& box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false,
                    GameObject* parent = nullptr);
    GameObject& sphere(const std::string& name, Vector3 position, float radius, bool trigger = false,
                       GameObject* parent = nullptr);
    /// A body without gravity or drag, so tests control every force.
    Rigidbody& body(GameObject& object, float mass = 1.0f);
    ContactRecorder& recorder(GameObject& object) { return object.addComponent<ContactRecorder>(); }
    /// Error lines of the engine log.
    std::vector<std::string> errors() const;

private:
    EngineFixture fixture_;
};

} // namespace orbit::test
