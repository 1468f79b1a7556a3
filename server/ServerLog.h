#pragma once
/// The server's log: whole lines on standard error, each stamped with the UTC time, never interleaved.

#include <string>

namespace orbit::server {

void logLine(const std::string& line);

} // namespace orbit::server
