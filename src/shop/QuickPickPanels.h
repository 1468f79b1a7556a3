#pragma once
/// The open and closed states shared by the two quick-pick lists.

namespace orbit {

class GameObject;

/// The five objects a quick-pick list switches.
struct QuickPickPanels {
    GameObject* menu = nullptr;        ///< ScrollMenu
    GameObject* background = nullptr;  ///< ScrollBackGround
    GameObject* blocker = nullptr;     ///< ScrollBlocker
    GameObject* gemsIcon = nullptr;    ///< GemsIcon
    GameObject* closeButton = nullptr; ///< Xbutton
};

/// Opens (list, background and blocker shown, then icon and X hidden) or closes (the reverse), in that
/// order. Missing objects are skipped.
void SetQuickPickOpen(const QuickPickPanels& panels, bool open);

} // namespace orbit
