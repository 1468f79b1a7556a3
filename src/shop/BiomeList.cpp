/*
 * Runs the four-planet carousel from one table. Each row of kSlots ties a planet's index to its
 * objects, its selection copy and its preference key, and Update hands that table to
 * RunCarouselFrame with the spots, the speeds and the index on show. PlusNummerB is the shared
 * control: the opening check and Bmenu both write it, and the next frame acts on it. The opening
 * check reads the selection copies rather than the preferences, so Update has to run before it.
 */
#include "shop/BiomeList.h"

#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "shop/CarouselFrame.h"
#include "shop/SceneChecks.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

#include <array>

namespace orbit {
namespace {

/// One planet's fields, by index.
struct PlanetSlot {
    // These are pointers to members, not to objects, so one constant table serves any BiomeList;
    // `this->*slot.model` yields that instance's own field.
    Ref<GameObject> BiomeList::*text;
    Ref<GameObject> BiomeList::*model;
    // A null member pointer must be tested before it is applied to an object. It differs from an
    // unset Ref, where the field exists but refers to nothing.
    Ref<GameObject> BiomeList::*buy; // nullptr for the default planet
    Ref<GameObject> BiomeList::*select;
    float BiomeList::*copy;
    std::string_view selectKey;
};

// The row number is the planet's index, so Saturn is 1 and Moon is 2 although the fields are
// declared with Moon first. Bmenu passes the same numbers, so reordering rows means changing its
// handlers as well.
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
// Both order arrays hold row numbers of kSlots; 2, 0, 1, 3 stands for Moon, Default, Saturn,
// Neptune. A new planet needs an entry in each.
constexpr std::array<int, 4> kHandleOrder{0, 1, 2, 3};

} // namespace

void BiomeList::Start() {
    WarnUnsetReferences(*this);
    startRoutine(SelectedCheck());
}

void BiomeList::Update() {
    // The names do not run in parallel: models are shown at Ground and hidden at Air, whereas
    // buttons are shown at ButtonAir and hidden at ButtonGround. The struct is rebuilt each frame,
    // so a changed speed or spot counts at once.
    const CarouselSpots spots{.textShown = Abovewater.get(),
                              .textHidden = underwater.get(),
                              .modelShown = Ground.get(),
                              .modelHidden = Air.get(),
                              .buttonShown = ButtonAir.get(),
                              .buttonHidden = ButtonGround.get(),
                              .textSpeed = Textspeed,
                              .modelSpeed = PlanetSpeed,
                              .buttonSpeed = ButtonSpeed};
    // The component itself is passed along because the member pointers in kSlots need an object to
    // apply to.
    RunCarouselFrame(*this, kSlots, kReadOrder, kHandleOrder, spots, PlusNummerB);
}

Routine BiomeList::SelectedCheck() {
    // Update fills the selection copies during this wait. They default to 0, so an immediate check
    // would find no planet selected.
    co_await WaitForSeconds{0.1};
    turnToSelected();
}

void BiomeList::turnToSelected() {
    // There is no break, so a later match replaces an earlier one: copies of 2, 1, 2, 1 set the
    // index to 0 and then to 2. Without a match PlusNummerB stays as it was.
    for (int index = 0; index < static_cast<int>(kSlots.size()); ++index) {
        if (this->*kSlots[index].copy == kFlagSelected) {
            PlusNummerB = static_cast<float>(index);
        }
    }
}

// LaunchButton is registered here but has no place in kSlots, because the planets share a single
// one.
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
