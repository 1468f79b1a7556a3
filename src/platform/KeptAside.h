#pragma once
/// Keeping a file the game cannot use (a damaged save, a damaged identity) for the player instead of
/// destroying it: the file, or a copy of it, takes the first free name of "<file>.damaged",
/// "<file>.damaged.1", "<file>.damaged.2", ... The name is claimed by creating it exclusively, so two
/// copies of the game keeping files aside at once never take the same name and nothing kept aside is ever
/// overwritten.

#include "platform/Result.h"

#include <filesystem>
#include <string_view>

namespace orbit {

/// Moves `file` to a fresh kept-aside name; the name it now has, or why it could not be moved (then the
/// file is where it was).
Result<std::filesystem::path> moveAside(const std::filesystem::path& file);

/// Writes `bytes` (the file's contents as read) to a fresh kept-aside name of `file`, synced to disk; the
/// name, or why it could not be written (then no kept-aside file is left half written).
Result<std::filesystem::path> copyAside(const std::filesystem::path& file, std::string_view bytes);

} // namespace orbit
