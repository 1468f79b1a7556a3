/*
 * Writes each address to the log instead of opening it.
 */
#include "services/LoggingUrlOpener.h"

#include "platform/Log.h"

namespace orbit {

void LoggingUrlOpener::open(std::string url) {
    log_.info("url: not opened in this run: " + url);
}

} // namespace orbit
