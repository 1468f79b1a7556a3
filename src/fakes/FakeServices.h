#pragma once
/// Installs the scriptable fake of every service: no network, nothing answered until a test or script says
/// so. Tests, benchmarks, the headless runner and the desktop game's picture runs use them, so a run never
/// depends on the world outside.

namespace orbit {

class Services;

/// Installs (or puts back) the fake of every service, dropping what the old ones had open.
void installFakeServices(Services& services);

} // namespace orbit
