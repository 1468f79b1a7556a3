#pragma once
/// The services of the desktop game. A game someone plays gets HTTP over libcurl, the game server's backend
/// client at the project's server address (or the offline backend when asked to play offline), haptics as
/// log lines, URLs opened with the system's handler and the platform SDL reports. Screenshot and benchmark
/// runs get quiet real services instead, so a picture never depends on the network and a run opens nothing:
/// HTTP and the backend answer "offline", haptics and URLs become log lines. Only a server named on their
/// command line is reached, under a guest identity made for that run. The house adverts, which need
/// no network, are set up by DesktopApp in every mode.

namespace orbit {
class Engine;
}

namespace orbit::desktop {

/// Installs the services of a game someone plays (offline: no game server). Call before the first frame.
void installDesktopServices(Engine& engine, bool offline);

/// Installs the services of a screenshot or benchmark run, which reach nothing outside the game unless
/// `toServer`: then the backend and the clock talk to the engine's server address. Call before the first
/// frame.
void installPictureRunServices(Engine& engine, bool toServer = false);

} // namespace orbit::desktop
