#pragma once
/// A button of the social panel: opens `URL` with the system (the browser, or the app that handles the
/// address). An empty address is refused with an error, since the system would have nothing to open.

#include "platform/scene/Reflection.h"

#include <string>

namespace orbit {

class LinkButton : public Behaviour {
public:
    std::string URL; ///< the address the button opens, as given

    /// Asks the system to open `URL`.
    void URLClick();

    static void Describe(TypeBuilder<LinkButton>& type);
};

} // namespace orbit
