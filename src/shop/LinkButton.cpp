/*
 * Passes the configured address to the platform's URL opener when URLClick is called.
 */
#include "shop/LinkButton.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"

namespace orbit {

void LinkButton::URLClick() {
    if (URL.empty()) {
        // The object's path goes into the message because several buttons can share this
        // component, and the path tells which one lacks its address.
        log().error("LinkButton on '" + gameObject().path() + "' has no URL to open");
        return;
    }
    Services::of(engine()).urlOpener().open(URL);
}

void LinkButton::Describe(TypeBuilder<LinkButton>& type) {
    type.field("URL", &LinkButton::URL).method("URLClick", &LinkButton::URLClick);
}
ORBIT_REGISTER_COMPONENT(LinkButton);

} // namespace orbit
