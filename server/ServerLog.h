#pragma once
/// The server's log: whole lines on standard error, each stamped with the UTC time, never interleaved,
/// and each one line: a message with line breaks in it (a database's error text) is joined into one.

#include <string>

namespace orbit::server {

void logLine(const std::string& line);

/// The text with line breaks and tabs turned into spaces and other control characters into '?'.
std::string oneLine(std::string text);

} // namespace orbit::server
