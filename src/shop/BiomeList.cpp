#include "shop/BiomeList.h"

#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "shop/Carousel.h"
#include "shop/SceneChecks.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

#include <array>

namespace orbit {
namespace {

/// One planet's fields, by index.
struct PlanetSlot {
    Ref<GameObject> BiomeList::*text;
    Ref<GameObject> BiomeList::*model;
    Ref<GameObject> BiomeList::*buy; // nullptr for the default planet
    Ref<GameObject> BiomeList::*select;
    float BiomeList::*copy;
    std::string_view selectKey;
};

const std::array<PlanetSlot, 4> kSlots{{
    {&BiomeList::PlanetTextDefault, &BiomeList::PlanetDefault, nullptr, &BiomeList::SelectButtonDefault,
     &BiomeList::DefaultMarsSelect, keys::kDefaultMarsSelect},
    {&BiomeList::PlanetTextSaturn, &BiomeList::PlanetSaturn, &BiomeList::BuyButtonSaturn,
     &BiomeList::SelectButtonSaturn, &BiomeList::SaturnSelect, keys::kSaturnSelect},
    {&BiomeList::PlanetTextMoon, &BiomeList::PlanetMoon, &BiomeList::BuyButtonMoon,
     &BiomeList::SelectButtonMoon, &BiomeList::MoonSelect, keys::kMoonSelect},
    {&BiomeList::PlanetTextNeptune, &BiomeList::PlanetNeptune, &BiomeList::BuyButtonNeptune,
     &BiomeList::SelectButtonNeptune, &BiomeList::NeptuneSelect, keys::kNeptuneSelect},
}};

// The carousel's own orders: copies read Moon first; planets handled and checked in index order.
constexpr std::array<int, 4> kReadOrder{2, 0, 1, 3};
constexpr std::array<int, 4> kHandleOrder{0, 1, 2, 3};

GameObject* objectOf(const BiomeList& list, Ref<GameObject> BiomeList::*field) {
    return field != nullptr ? (list.*field).get() : nullptr;
}

} // namespace

void BiomeList::Start() {
    WarnUnsetReferences(*this);
    startRoutine(SelectedCheck());
}

void BiomeList::Update() {
    for (const int index : kReadOrder) {
        this->*kSlots[index].copy = prefs().getFloat(kSlots[index].selectKey);
    }
    const CarouselSpots spots{.textShown = Abovewater.get(),
                              .textHidden = underwater.get(),
                              .modelShown = Ground.get(),
                              .modelHidden = Air.get(),
                              .buttonShown = ButtonAir.get(),
                              .buttonHidden = ButtonGround.get(),
                              .textSpeed = Textspeed,
                              .modelSpeed = PlanetSpeed,
                              .buttonSpeed = ButtonSpeed};
    const float dt = time().deltaTime();
    for (const int index : kHandleOrder) {
        const PlanetSlot& slot = kSlots[index];
        const float copy = this->*slot.copy;
        // Only DefaultMars counts a key never written as selected: it is the fresh install's scenery.
        const bool selected = copy == kFlagSelected || (index == 0 && copy == kFlagUnset);
        const CarouselItem item{objectOf(*this, slot.text), objectOf(*this, slot.model),
                                objectOf(*this, slot.buy), objectOf(*this, slot.select)};
        const bool shown = PlusNummerB == static_cast<float>(index);
        if (GlideCarouselItem(spots, item, shown, selected, LaunchButton.get(), dt)) {
            for (int other = 0; other < static_cast<int>(kSlots.size()); ++other) {
                if (other != index) {
                    prefs().setFloat(kSlots[other].selectKey, kFlagNotSelected);
                }
            }
        }
    }
}

Routine BiomeList::SelectedCheck() {
    co_await WaitForSeconds{0.1};
    turnToSelected();
}

void BiomeList::turnToSelected() {
    for (int index = 0; index < static_cast<int>(kSlots.size()); ++index) {
        if (this->*kSlots[index].copy == kFlagSelected) {
            PlusNummerB = static_cast<float>(index);
        }
    }
}

void BiomeList::Describe(TypeBuilder<BiomeList>& type) {
    type.field("PlusNummerB", &BiomeList::PlusNummerB)
        .field("underwater", &BiomeList::underwater)
        .field("Abovewater", &BiomeList::Abovewater)
        .field("Air", &BiomeList::Air)
        .field("Ground", &BiomeList::Ground)
        .field("ButtonAir", &BiomeList::ButtonAir)
        .field("ButtonGround", &BiomeList::ButtonGround)
        .field("Textspeed", &BiomeList::Textspeed)
        .field("PlanetSpeed", &BiomeList::PlanetSpeed)
        .field("ButtonSpeed", &BiomeList::ButtonSpeed)
        .field("PlanetTextDefault", &BiomeList::PlanetTextDefault)
        .field("PlanetTextMoon", &BiomeList::PlanetTextMoon)
        .field("PlanetTextSaturn", &BiomeList::PlanetTextSaturn)
        .field("PlanetTextNeptune", &BiomeList::PlanetTextNeptune)
        .field("PlanetDefault", &BiomeList::PlanetDefault)
        .field("PlanetMoon", &BiomeList::PlanetMoon)
        .field("PlanetSaturn", &BiomeList::PlanetSaturn)
        .field("PlanetNeptune", &BiomeList::PlanetNeptune)
        .field("LaunchButton", &BiomeList::LaunchButton)
        .field("SelectButtonDefault", &BiomeList::SelectButtonDefault)
        .field("SelectButtonMoon", &BiomeList::SelectButtonMoon)
        .field("SelectButtonSaturn", &BiomeList::SelectButtonSaturn)
        .field("SelectButtonNeptune", &BiomeList::SelectButtonNeptune)
        .field("BuyButtonMoon", &BiomeList::BuyButtonMoon)
        .field("BuyButtonSaturn", &BiomeList::BuyButtonSaturn)
        .field("BuyButtonNeptune", &BiomeList::BuyButtonNeptune)
        .field("DefaultMarsSelect", &BiomeList::DefaultMarsSelect)
        .field("MoonSelect", &BiomeList::MoonSelect)
        .field("SaturnSelect", &BiomeList::SaturnSelect)
        .field("NeptuneSelect", &BiomeList::NeptuneSelect);
}
ORBIT_REGISTER_COMPONENT(BiomeList);

} // namespace orbit
