#pragma once
/// One frame of a carousel (rockets or planets): read every item's selection key into its copy, then glide
/// each item's objects in the carousel's own handling order, and when the shown item is the selected one,
/// mark every other item not selected. The item index 0 is the default item, for which a key never written
/// also counts as selected (the fresh install's pick).

#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "shop/Carousel.h"
#include "state/GameState.h"

#include <array>
#include <cstddef>

namespace orbit {

/// `Slot` holds member pointers into `List`: text, model, buy (nullptr for the default), select (each a
/// Ref<GameObject>), copy (float) and the item's selectKey.
template <typename List, typename Slot, std::size_t N, std::size_t R, std::size_t H>
void RunCarouselFrame(List& list, const std::array<Slot, N>& slots, const std::array<int, R>& readOrder,
                      const std::array<int, H>& handleOrder, const CarouselSpots& spots, float shownIndex) {
    PreferenceStore& prefs = list.prefs();
    for (const int index : readOrder) {
        list.*slots[index].copy = prefs.getFloat(slots[index].selectKey);
    }
    auto objectOf = [&list](Ref<GameObject> List::*field) {
        return field != nullptr ? (list.*field).get() : nullptr;
    };
    const float dt = list.time().deltaTime();
    for (const int index : handleOrder) {
        const Slot& slot = slots[index];
        const float copy = list.*slot.copy;
        const bool selected = copy == kFlagSelected || (index == 0 && copy == kFlagUnset);
        const CarouselItem item{objectOf(slot.text), objectOf(slot.model), objectOf(slot.buy),
                                objectOf(slot.select)};
        const bool shown = shownIndex == static_cast<float>(index);
        if (GlideCarouselItem(spots, item, shown, selected, list.LaunchButton.get(), dt)) {
            for (std::size_t other = 0; other < N; ++other) {
                if (static_cast<int>(other) != index) {
                    prefs.setFloat(slots[other].selectKey, kFlagNotSelected);
                }
            }
        }
    }
}

} // namespace orbit
