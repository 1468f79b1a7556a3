#pragma once
/// The player-name filter: a fixed list of written forms that may not be used
/// as a display name. Matching is exact: whole text, case-sensitive, no trimming.

#include <array>
#include <string_view>

namespace orbit {

/// The 64 banned written forms, in list order (some forms appear twice).
extern const std::array<std::string_view, 64> kBannedNames;

/// True when the name equals one entry of the list exactly.
bool IsBannedName(std::string_view name);

} // namespace orbit
