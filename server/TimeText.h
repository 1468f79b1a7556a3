#pragma once
/// The game's server-time text: UTC date and time of day as "YYYY-MM-DD/HH:MM:SS", zero-padded, so that
/// the game reads the date as a growing number and the time as a span from midnight.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbit::server {

std::string formatTimeText(std::int64_t unixSeconds);

/// Unix seconds for a text of exactly that form naming a real calendar moment; nullopt otherwise.
std::optional<std::int64_t> parseTimeText(std::string_view text);

} // namespace orbit::server
