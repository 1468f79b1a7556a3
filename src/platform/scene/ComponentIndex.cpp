#include "platform/scene/ComponentIndex.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace orbit {

bool ComponentIndex::before(const Behaviour& a, const Behaviour& b) {
    const std::uint64_t objectA = a.owner_->creationOrder_;
    const std::uint64_t objectB = b.owner_->creationOrder_;
    return objectA != objectB ? objectA < objectB : a.attachOrder_ < b.attachOrder_;
}

bool ComponentIndex::live(const Behaviour& component) {
    return !component.removed_ && component.owner_->activeInHierarchy();
}

void ComponentIndex::add(Behaviour& component) {
    List& list = byClass_[&component.componentClass()];
    if (list.empty()) {
        // The class takes part again (or for the first time): the answers asked so far gain its list.
        for (auto& [query, lists] : matches_) {
            if (component.componentClass().isA(*query, component)) {
                lists.push_back(&list);
            }
        }
    }
    auto less = [](const Behaviour* a, const Behaviour* b) { return before(*a, *b); };
    // Nearly always the newest object; a component added to an older object goes in its place.
    if (list.empty() || before(*list.back(), component)) {
        list.push_back(&component);
    } else {
        list.insert(std::upper_bound(list.begin(), list.end(), &component, less), &component);
    }
}

void ComponentIndex::sweep() {
    // A list left empty stays, with its room, for the class's next component (a grapple's spring joint
    // comes and goes with every press); only the answers stop naming it.
    for (auto& [componentClass, list] : byClass_) {
        const bool hadComponents = !list.empty();
        std::erase_if(list, [](const Behaviour* component) { return component->removed_; });
        if (hadComponents && list.empty()) {
            for (auto& [query, lists] : matches_) {
                std::erase(lists, &list);
            }
        }
    }
}

const std::vector<const ComponentIndex::List*>& ComponentIndex::listsOf(const ComponentClass& query) {
    auto [entry, created] = matches_.try_emplace(&query);
    if (created) {
        // A list that is not empty has a component to put the question to; an empty one lists nothing.
        for (const auto& [componentClass, list] : byClass_) {
            if (!list.empty() && componentClass->isA(query, *list.front())) {
                entry->second.push_back(&list);
            }
        }
    }
    return entry->second;
}

Behaviour* ComponentIndex::first(const std::vector<const List*>& lists) {
    Behaviour* best = nullptr;
    for (const List* list : lists) {
        for (Behaviour* component : *list) {
            if (live(*component)) {
                if (best == nullptr || before(*component, *best)) {
                    best = component;
                }
                // The list is sorted, so nothing later in it can come before this component.
                break;
            }
        }
    }
    return best;
}

std::vector<Behaviour*> ComponentIndex::all(const std::vector<const List*>& lists) {
    std::vector<Behaviour*> found;
    for (const List* list : lists) {
        for (Behaviour* component : *list) {
            if (live(*component)) {
                found.push_back(component);
            }
        }
    }
    // A single list is already in order. Several are joined end to end: objects 1 and 4 from one
    // list and 2 from the next arrive as 1, 4, 2.
    if (lists.size() > 1) {
        std::sort(found.begin(), found.end(),
                  [](const Behaviour* a, const Behaviour* b) { return before(*a, *b); });
    }
    return found;
}

} // namespace orbit
