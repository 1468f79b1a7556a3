#pragma once
// An engine as the game runs it headless (standard systems, fake services, the shipped data), kept from one
// fuzz input to the next and made anew once a script has quit it.

#include "platform/scene/Engine.h"

namespace orbit::fuzz {

/// The shared engine, new when the previous one has quit.
Engine& engine();

} // namespace orbit::fuzz
