/*
 * Drives the eight-rocket carousel from tables: kSlots ties each index to the component's fields
 * and selection key, three order arrays say in which sequence the rows are visited, and Update
 * hands the rows to RunCarouselFrame with the spots and speeds. PlusNummer is the state shared
 * with others: sMenu writes it, ShownWithRocket compares with it, and the opening check may set it
 * once. That check looks at the selection copies and not at the stored keys, so at least one frame
 * has to fill them first.
 */
#include "shop/RocketList.h"

#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "shop/CarouselFrame.h"
#include "shop/SceneChecks.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

#include <array>

namespace orbit {
namespace {

/// One rocket's fields, by index.
struct RocketSlot {
    // These are pointers to members, not to objects, so one constant table serves whichever
    // RocketList it is applied to, as in this->*slot.copy.
    Ref<GameObject> RocketList::*text;
    Ref<GameObject> RocketList::*model;
    Ref<GameObject> RocketList::*buy; // nullptr for the default rocket
    Ref<GameObject> RocketList::*select;
    // The float in which the value of selectKey is kept between the frame's read and the opening
    // check.
    float RocketList::*copy;
    std::string_view selectKey;
};

// A row's position is the rocket's index, the number that PlusNummer holds: row 5 is Apollo, so
// PlusNummer 5 shows Apollo. Moving a row would change what the order arrays below, sMenu's picks
// and a scene's RocketIndex refer to. A new rocket needs a row here, a larger array size and an
// entry in each order array.
const std::array<RocketSlot, 8> kSlots{{
    {&RocketList::RocketTextDefault, &RocketList::RocketDefault, nullptr, &RocketList::SelectButtonDefault,
     &RocketList::DefaultSelect, keys::kDefaultSelect},
    {&RocketList::RocketTextStinger, &RocketList::RocketStinger, &RocketList::BuyButtonStinger,
     &RocketList::SelectButtonStinger, &RocketList::StingerSelect, keys::kStingerSelect},
    {&RocketList::RocketTextSoyuz, &RocketList::RocketSoyuz, &RocketList::BuyButtonSoyuz,
     &RocketList::SelectButtonSoyuz, &RocketList::SoyuzSelect, keys::kSoyuzSelect},
    {&RocketList::RocketTextShuttle, &RocketList::RocketShuttle, &RocketList::BuyButtonShuttle,
     &RocketList::SelectButtonShuttle, &RocketList::ShuttleSelect, keys::kShuttleSelect},
    {&RocketList::RocketTextSpaceStation, &RocketList::RocketSpaceStation, &RocketList::BuyButtonSpaceStation,
     &RocketList::SelectButtonSpaceStation, &RocketList::SpaceStationSelect, keys::kSpaceStationSelect},
    {&RocketList::RocketTextApollo, &RocketList::RocketApollo, &RocketList::BuyButtonApollo,
     &RocketList::SelectButtonApollo, &RocketList::ApolloSelect, keys::kApolloSelect},
    {&RocketList::RocketTextShuttleBooster, &RocketList::RocketShuttleBooster,
     &RocketList::BuyButtonShuttleBooster, &RocketList::SelectButtonShuttleBooster,
     &RocketList::ShuttleBoosterSelect, keys::kShuttleBoosterSelect},
    {&RocketList::RocketTextMoonLander, &RocketList::RocketMoonLander, &RocketList::BuyButtonMoonLander,
     &RocketList::SelectButtonMoonLander, &RocketList::MoonLanderSelect, keys::kMoonLanderSelect},
}};

// The orders below are the carousel's own and are kept: the copies are read in this order, the rockets
// handled in the next, and the opening check tests them in the last, where a later hit wins.
constexpr std::array<int, 8> kReadOrder{1, 0, 5, 3, 6, 2, 7, 4};
// Like the other two orders, this names each index from 0 to 7 exactly once; an index left out
// would be a rocket that is passed over.
constexpr std::array<int, 8> kHandleOrder{0, 1, 3, 6, 2, 5, 7, 4};
// Only 6 and 5 are out of numeric order. If ShuttleBooster (6) and Apollo (5) both hold the
// selected flag, 5 is tested later and wins.
constexpr std::array<int, 8> kCheckOrder{0, 1, 2, 3, 4, 6, 5, 7};

} // namespace

// Only starts the routine here, because the selection copies are filled by the frames that follow.
void RocketList::Start() {
    WarnUnsetReferences(*this);
    startRoutine(SelectedCheck());
}

// Gathers the spots anew each frame, so a changed reference or speed takes effect at once. Up and
// down swap meaning between the groups: a model hides at Air and shows at Ground, while a button
// shows at ButtonAir and hides at ButtonGround.
void RocketList::Update() {
    const CarouselSpots spots{.textShown = Abovewater.get(),
                              .textHidden = underwater.get(),
                              .modelShown = Ground.get(),
                              .modelHidden = Air.get(),
                              .buttonShown = ButtonAir.get(),
                              .buttonHidden = ButtonGround.get(),
                              .textSpeed = Textspeed,
                              .modelSpeed = RocketSpeed,
                              .buttonSpeed = ButtonSpeed};
    RunCarouselFrame(*this, kSlots, kReadOrder, kHandleOrder, spots, PlusNummer);
}

// The wait lets Update fill the copies before they are compared. If a rocket is marked selected,
// the turn also replaces any PlusNummer written during the first 0.1 s.
Routine RocketList::SelectedCheck() {
    co_await WaitForSeconds{0.1};
    turnToSelected();
}

// Runs through all rows without stopping at a match, so the last hit stays: with Stinger and
// Apollo both marked, PlusNummer becomes 1 and then 5. With no hit it keeps its value. An unset
// DefaultSelect is no hit either, so on a fresh installation the carousel stays at the index it
// already had.
void RocketList::turnToSelected() {
    for (const int index : kCheckOrder) {
        if (this->*kSlots[index].copy == kFlagSelected) {
            // Whole numbers this small are exact as floats, which the == comparison in
            // ShownWithRocket depends on.
            PlusNummer = static_cast<float>(index);
        }
    }
}

// WarnUnsetReferences sees only what is registered here, so a reference field left out would never
// be reported as empty. The order of the calls is also the order of the names in that warning.
void RocketList::Describe(TypeBuilder<RocketList>& type) {
    type.field("PlusNummer", &RocketList::PlusNummer)
        .field("underwater", &RocketList::underwater)
        .field("Abovewater", &RocketList::Abovewater)
        .field("Air", &RocketList::Air)
        .field("Ground", &RocketList::Ground)
        .field("ButtonAir", &RocketList::ButtonAir)
        .field("ButtonGround", &RocketList::ButtonGround)
        .field("Textspeed", &RocketList::Textspeed)
        .field("RocketSpeed", &RocketList::RocketSpeed)
        .field("ButtonSpeed", &RocketList::ButtonSpeed)
        .field("RocketTextDefault", &RocketList::RocketTextDefault)
        .field("RocketTextApollo", &RocketList::RocketTextApollo)
        .field("RocketTextStinger", &RocketList::RocketTextStinger)
        .field("RocketTextShuttle", &RocketList::RocketTextShuttle)
        .field("RocketTextShuttleBooster", &RocketList::RocketTextShuttleBooster)
        .field("RocketTextSoyuz", &RocketList::RocketTextSoyuz)
        .field("RocketTextMoonLander", &RocketList::RocketTextMoonLander)
        .field("RocketTextSpaceStation", &RocketList::RocketTextSpaceStation)
        .field("RocketDefault", &RocketList::RocketDefault)
        .field("RocketApollo", &RocketList::RocketApollo)
        .field("RocketStinger", &RocketList::RocketStinger)
        .field("RocketShuttle", &RocketList::RocketShuttle)
        .field("RocketShuttleBooster", &RocketList::RocketShuttleBooster)
        .field("RocketSoyuz", &RocketList::RocketSoyuz)
        .field("RocketMoonLander", &RocketList::RocketMoonLander)
        .field("RocketSpaceStation", &RocketList::RocketSpaceStation)
        .field("LaunchButton", &RocketList::LaunchButton)
        .field("SelectButtonDefault", &RocketList::SelectButtonDefault)
        .field("SelectButtonApollo", &RocketList::SelectButtonApollo)
        .field("SelectButtonStinger", &RocketList::SelectButtonStinger)
        .field("SelectButtonShuttle", &RocketList::SelectButtonShuttle)
        .field("SelectButtonShuttleBooster", &RocketList::SelectButtonShuttleBooster)
        .field("SelectButtonSoyuz", &RocketList::SelectButtonSoyuz)
        .field("SelectButtonMoonLander", &RocketList::SelectButtonMoonLander)
        .field("SelectButtonSpaceStation", &RocketList::SelectButtonSpaceStation)
        .field("BuyButtonApollo", &RocketList::BuyButtonApollo)
        .field("BuyButtonStinger", &RocketList::BuyButtonStinger)
        .field("BuyButtonShuttle", &RocketList::BuyButtonShuttle)
        .field("BuyButtonShuttleBooster", &RocketList::BuyButtonShuttleBooster)
        .field("BuyButtonSoyuz", &RocketList::BuyButtonSoyuz)
        .field("BuyButtonMoonLander", &RocketList::BuyButtonMoonLander)
        .field("BuyButtonSpaceStation", &RocketList::BuyButtonSpaceStation)
        .field("DefaultSelect", &RocketList::DefaultSelect)
        .field("ApolloSelect", &RocketList::ApolloSelect)
        .field("StingerSelect", &RocketList::StingerSelect)
        .field("ShuttleSelect", &RocketList::ShuttleSelect)
        .field("ShuttleBoosterSelect", &RocketList::ShuttleBoosterSelect)
        .field("SoyuzSelect", &RocketList::SoyuzSelect)
        .field("MoonLanderSelect", &RocketList::MoonLanderSelect)
        .field("SpaceStationSelect", &RocketList::SpaceStationSelect);
}
ORBIT_REGISTER_COMPONENT(RocketList);

} // namespace orbit
