/*
 * Turns contact callbacks into a readable log and builds the small scenes physics tests run on.
 * The recorder's four handlers feed one function that appends to a list, which the queries read in
 * arrival order. Box and sphere build on the plain object helper, while a body is added to an
 * object that already exists. Shapes are set after their component is added, so tests run a step
 * before casting rays.
 */
#include "PhysicsFixture.h"

#include <algorithm>

namespace orbit::test {

void ContactRecorder::record(const char* kind, Collider& other, const Collision* collision) {
    Entry entry;
    entry.kind = kind;
    // Names are copied as text, so an entry stays readable after the other object is destroyed.
    entry.other = other.gameObject().name();
    entry.position = transform().position();
    // Trigger events pass null, leaving the collision fields at their defaults.
    if (collision != nullptr) {
        entry.otherBody = collision->rigidbody != nullptr ? collision->rigidbody->gameObject().name() : "";
        entry.relativeVelocity = collision->relativeVelocity;
        entry.contacts = collision->contacts;
    }
    entries.push_back(entry);
    // The entry is stored first, so a callback that counts entries includes this event.
    if (onEvent) {
        onEvent(*this, other, entries.back());
    }
}

int ContactRecorder::count(const std::string& kind) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& entry) { return entry.kind == kind; }));
}

std::vector<std::string> ContactRecorder::summary() const {
    std::vector<std::string> lines;
    for (const Entry& entry : entries) {
        lines.push_back(entry.kind + ":" + entry.other);
    }
    return lines;
}

// Null if no such kind was recorded; the pointer goes stale once entries grows.
const ContactRecorder::Entry* ContactRecorder::first(const std::string& kind) const {
    for (const Entry& entry : entries) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

void ContactRecorder::Describe(TypeBuilder<ContactRecorder>&) {}
ORBIT_REGISTER_COMPONENT(ContactRecorder);

GameObject& PhysicsTest::object(const std::string& name, Vector3 position, GameObject* parent) {
    GameObject& created = scene().createObject(name, parent != nullptr ? &parent->transform() : nullptr);
    // Set after parenting and in world space: a child placed at z 32 under a parent at z 30 ends
    // up at 32, not 62.
    created.transform().setPosition(position);
    return created;
}

GameObject& PhysicsTest::box(const std::string& name, Vector3 position, Vector3 size, bool trigger,
                             GameObject* parent) {
    GameObject& created = object(name, position, parent);
    auto& collider = created.addComponent<BoxCollider>();
    collider.setSize(size);
    collider.setIsTrigger(trigger);
    return created;
}

GameObject& PhysicsTest::sphere(const std::string& name, Vector3 position, float radius, bool trigger,
                                GameObject* parent) {
    GameObject& created = object(name, position, parent);
    auto& collider = created.addComponent<SphereCollider>();
    collider.setRadius(radius);
    collider.setIsTrigger(trigger);
    return created;
}

Rigidbody& PhysicsTest::body(GameObject& target, float mass) {
    auto& rigidbody = target.addComponent<Rigidbody>();
    rigidbody.mass = mass;
    rigidbody.useGravity = false;
    rigidbody.angularDrag = 0.0f;
    return rigidbody;
}

std::vector<std::string> PhysicsTest::errors() const {
    std::vector<std::string> found;
    // The cast lets a const method reach the log, which is only read here.
    for (const LogLine& line : const_cast<EngineFixture&>(fixture_).engine().log().lines()) {
        if (line.level == LogLevel::Error) {
            found.push_back(line.text);
        }
    }
    return found;
}

} // namespace orbit::test
