/*
 * Tests the key at Start, to report a wrong one early, and again on every press, since Start only
 * logs and leaves the button working.
 */
#include "shop/SelectBtn.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "shop/ItemKeys.h"
#include "state/GameState.h"

namespace orbit {

void SelectBtn::Start() {
    if (!IsSelectionKey(SelectID)) {
        log().error("SelectBtn on '" + gameObject().path() + "': SelectID '" + SelectID +
                    "' is not the selection key of an item; its presses select nothing");
    }
}

void SelectBtn::OnPointerDown() {
    if (!IsSelectionKey(SelectID)) {
        log().error("SelectBtn on '" + gameObject().path() + "' ignored a press: SelectID '" + SelectID +
                    "' is not the selection key of an item");
        return;
    }
    // Until the carousel's next frame the previously selected item can still hold this value too.
    prefs().setFloat(SelectID, kFlagSelected);
}

void SelectBtn::Describe(TypeBuilder<SelectBtn>& type) {
    type.field("SelectID", &SelectBtn::SelectID);
}
ORBIT_REGISTER_COMPONENT(SelectBtn);

} // namespace orbit
