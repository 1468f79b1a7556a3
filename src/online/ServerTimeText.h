#pragma once
/// Reading the server clock's answer, "YYYY-MM-DD/HH:MM:SS": the cut into parts, the date as a number that
/// grows with the calendar, and the general date-time reading the status line logs with.

#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

/// The text cut at every `separator`; empty parts count ("a//b" gives "a", "", "b"), so the result always
/// has at least one part.
std::vector<std::string> SplitText(std::string_view text, char separator);

/// The date text's first three "-" fields joined and read as a decimal 32-bit integer ("2024-05-01" gives
/// 20240501). Surrounding white space and a leading sign are accepted; fewer than three fields or anything
/// else that does not read is an error naming the text.
Result<std::int32_t> DateNumber(std::string_view dateText);

/// A calendar date with an optional time of day ("2024-05-01", "2024-05-01 12:30:00", "2024-05-01T12:30:00",
/// "2024/05/01 12:30"), surrounded by optional white space, in the default date-time text form
/// "2024-05-01 12:30:00". None when the text is not a real date and time.
std::optional<std::string> ReadDateTime(std::string_view text);

} // namespace orbit
