#pragma once
/// The swap BuyCheck and BuyCheckBiome make for each item, every frame.

namespace orbit {

class GameObject;

/// With `ownership` exactly 2 hides the buy button and then shows the select button; otherwise shows the
/// buy button and then hides the select button. Either may be missing.
void ShowBuyOrSelect(float ownership, GameObject* buyButton, GameObject* selectButton);

} // namespace orbit
