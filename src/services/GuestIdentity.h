#pragma once
/// The player's guest identity with the game server: a random device id made on the first start and kept
/// in a file of its own beside the preferences, so a new session finds the same player again. The id is
/// 32 hexadecimal digits; a file that does not hold a usable id (10 to 128 visible ASCII characters) is
/// kept aside under a fresh numbered name and a new id is made, so a damaged file never stops the game. A
/// file that cannot be read, or a folder in its place, is left as it is and no identity is made over it.

#include "platform/Result.h"

#include <filesystem>
#include <string>

namespace orbit {

class Log;

/// A fresh random device id.
std::string MakeDeviceId();

/// True for a device id the server takes: 10 to 128 visible ASCII characters.
bool IsUsableDeviceId(const std::string& id);

/// The id kept in `file`, made and saved there when the file is missing or damaged (logged). With an empty
/// path the id lives for this run only. A file that cannot be written leaves an id for this run (logged).
/// An empty id (logged) when the file exists but cannot be read or is not a file: the run plays with no
/// guest session rather than as a stranger. Game thread (it logs).
std::string LoadOrCreateDeviceId(const std::filesystem::path& file, Log& log);

} // namespace orbit
