#pragma once
/// Points a game at its server: the backend client and the HTTP client the server clock is read with,
/// both at the address of the engine's project settings (which a --server option may have replaced).

#include <filesystem>

namespace orbit {

class Engine;

/// The guest identity's file name, kept beside the preference file.
inline constexpr const char* kGuestIdFile = "guest-id";

/// Replaces the engine's backend and HTTP client with the real ones. `identityFile` keeps the guest
/// identity between launches; empty: a new identity for this run only. Call before the first frame.
void installServerServices(Engine& engine, const std::filesystem::path& identityFile);

} // namespace orbit
