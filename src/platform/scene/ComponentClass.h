#pragma once
/// The compiled class of a component, one record per class, so that "is this component a T" needs no
/// run-time type search on the frame's paths. Every component carries the record of its own concrete
/// class from the moment it is attached.
///
/// A record answers an exact match by comparing addresses. Whether a class derives from another is a
/// fact of the compiled program that cannot change; the first time a pair of classes is asked about,
/// the record works it out with the language's cast on the component at hand and remembers the answer.
/// Records are used from the game thread only.

#include <cstddef>
#include <typeindex>
#include <utility>
#include <vector>

namespace orbit {

class Behaviour;

class ComponentClass {
public:
    ComponentClass(const ComponentClass&) = delete;
    ComponentClass& operator=(const ComponentClass&) = delete;

    /// The one record of class T (T need not be registered for scene files).
    template <typename T> static const ComponentClass& of() {
        static const ComponentClass record(typeid(T), &castTest<T>);
        return record;
    }

    std::type_index type() const { return type_; }

    /// Whether components of this class are `query`s; `sample` is a component of this class.
    bool isA(const ComponentClass& query, const Behaviour& sample) const {
        return &query == this || inherited(query, sample);
    }

private:
    using CastTest = bool (*)(const Behaviour*);

    ComponentClass(std::type_index type, CastTest test) : type_(type), test_(test) {}

    template <typename T> static bool castTest(const Behaviour* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }

    bool inherited(const ComponentClass& query, const Behaviour& sample) const;

    std::type_index type_;
    CastTest test_;
    /// Answers for other classes, worked out once each; a handful per class at most.
    mutable std::vector<std::pair<const ComponentClass*, bool>> answers_;
};

} // namespace orbit
