#pragma once
/// The actions every headless runner knows: set_pref, call, set_field, get_field, load_scene, dump and
/// quit, with the input actions (InputActions.h) and the service actions (ServiceActions.h).

namespace orbit {

class HeadlessRunner;

/// Adds the built-in actions to a runner.
void addBuiltinActions(HeadlessRunner& target);

} // namespace orbit
