#pragma once
/// A buy button in the 3D view. A press buys the item named by `BuyID` when the crystal balance covers
/// `CrystalCost`: the item's ownership key becomes 2 and the price is taken from "Crystal". Buying does
/// not select the item. Too few crystals change nothing and say nothing.
///
/// A press never charges for an item that is already owned: several presses can reach the button in one
/// frame, before BuyCheck has swapped it for the select button, and only the first of them buys. A key
/// that is not a buyable item's ownership key, or a price that is negative or not a number, is refused
/// with an error on the log and nothing spent.

#include "platform/scene/Reflection.h"

#include <string>

namespace orbit {

class BuyBtn : public Behaviour {
public:
    std::string BuyID;     ///< the ownership key of the button's item, e.g. "StingerBuy"
    float Crystal = 0;     ///< "Crystal" as read this frame (and again at a press)
    float CrystalCost = 0; ///< the item's price in crystals

    /// Reports a key or price the button cannot use.
    void Start() override;
    /// Refreshes the balance copy.
    void Update() override;
    /// Buys the item when the balance covers the price and it is not owned yet.
    void OnPointerDown() override;

    static void Describe(TypeBuilder<BuyBtn>& type);

private:
    /// Empty when the key and price can be used, else why not.
    std::string problem() const;
};

} // namespace orbit
