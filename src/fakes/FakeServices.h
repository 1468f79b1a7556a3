#pragma once
/// Installs the scriptable fake of every service: no network, nothing answered until a test or script says
/// so. Tests, benchmarks and the headless runner use them, so a run never depends on the world outside; the
/// desktop game never links them.

namespace orbit {

class Services;

/// Installs (or puts back) the fake of every service, dropping what the old ones had open.
void installFakeServices(Services& services);

} // namespace orbit
