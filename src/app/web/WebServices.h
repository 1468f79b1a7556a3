#pragma once
/// The services of the game in a browser: HTTP and the game backend over the page's fetch at the page's
/// own origin (see services/web/), vibration through the browser, URLs opened by SDL (a new tab) and the
/// device kind the browser reports. The house adverts are set up by WebApp.

#include <filesystem>

namespace orbit {
class Engine;
}

namespace orbit::web {

/// Installs the browser's services; the guest identity is kept in `identityFile` (empty: for this page
/// only). Call before the first frame.
void installWebServices(Engine& engine, const std::filesystem::path& identityFile);

} // namespace orbit::web
