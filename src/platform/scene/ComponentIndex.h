#pragma once
/// The scene's components by class, so that finding "the one instance of a type" costs the number of
/// components of that type, not the number of objects in the scene. Components of objects in the scene
/// (not templates, not a scene still being loaded) are listed under their concrete class, each list in
/// the scene's object order. Removed components stay listed until the scene sweeps them, and inactive
/// ones stay listed all along: the queries skip both.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orbit {

class Behaviour;
class ComponentClass;

class ComponentIndex {
public:
    using List = std::vector<Behaviour*>;

    /// Lists a component of an object that is in the scene; each component once.
    void add(Behaviour& component);
    /// Drops removed components; a class's list left empty is kept for its next component.
    void sweep();

    /// The lists of every concrete class that is a `query`. Valid until the next add or sweep.
    const std::vector<const List*>& listsOf(const ComponentClass& query);

    /// The first live component among `lists` in scene order, or nullptr.
    static Behaviour* first(const std::vector<const List*>& lists);
    /// All live components among `lists` in scene order.
    static std::vector<Behaviour*> all(const std::vector<const List*>& lists);

    /// Scene order: by object creation, then by place on the object.
    static bool before(const Behaviour& a, const Behaviour& b);
    /// In the scene (active in the hierarchy) and not removed.
    static bool live(const Behaviour& component);

private:
    std::unordered_map<const ComponentClass*, List> byClass_;
    /// Answers of listsOf, each naming the lists that are not empty: kept up to date as lists empty and
    /// fill, so a class that comes and goes costs no allocation.
    std::unordered_map<const ComponentClass*, std::vector<const List*>> matches_;
};

} // namespace orbit
