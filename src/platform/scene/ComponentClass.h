#pragma once
/// The compiled class of a component, one record per class, so that "is this component a T" needs no
/// run-time type search on the frame's paths. Every component carries the record of its own concrete
/// class from the moment it is attached.
///
/// A record answers an exact match by comparing addresses. Whether a class derives from another is a
/// fact of the compiled program that cannot change; the first time a pair of classes is asked about,
/// the record works it out with the language's cast on the component at hand and remembers the answer in
/// a table indexed by the asked class's number, so that every later question is one load. Records are
/// used from the game thread only.

#include <cstddef>
#include <cstdint>
#include <typeindex>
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
        if (&query == this) {
            return true;
        }
        if (query.number_ < answers_.size() && answers_[query.number_] != Answer::Unknown) {
            return answers_[query.number_] == Answer::Yes;
        }
        return inherited(query, sample);
    }

private:
    using CastTest = bool (*)(const Behaviour*);

    enum class Answer : std::uint8_t { Unknown, No, Yes };

    ComponentClass(std::type_index type, CastTest test) : type_(type), test_(test), number_(nextNumber()) {}

    /// Records are numbered in the order they are first asked for; the count only grows, from the game
    /// thread.
    static std::size_t nextNumber() {
        static std::size_t next = 0;
        return next++;
    }

    template <typename T> static bool castTest(const Behaviour* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }

    bool inherited(const ComponentClass& query, const Behaviour& sample) const;

    std::type_index type_;
    CastTest test_;
    std::size_t number_; ///< this record's place in every record's answers
    /// Whether this class is the class numbered i, at i; worked out once each, the first time asked.
    mutable std::vector<Answer> answers_;
};

} // namespace orbit
