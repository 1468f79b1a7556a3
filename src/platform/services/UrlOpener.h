#pragma once
/// Opens an address with the system: the web browser, or the app that
/// handles the address. Fire-and-forget; a failure is the implementation's to
/// log, never the caller's to handle.

#include <string>

namespace orbit {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// Asks the system to open `url` as given. Game thread.
    virtual void open(std::string url) = 0;
};

} // namespace orbit
