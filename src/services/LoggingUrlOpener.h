#pragma once
/// Opening addresses in a run nobody watches (the desktop game's screenshot and benchmark runs): each
/// address becomes one line on the engine log and nothing is opened, so a scripted click on a link
/// starts no browser.

#include "platform/services/UrlOpener.h"

namespace orbit {

class Log;

class LoggingUrlOpener final : public UrlOpener {
public:
    /// Writes to `log`, which must outlive this object.
    explicit LoggingUrlOpener(Log& log) : log_(log) {}

    void open(std::string url) override;

private:
    Log& log_;
};

} // namespace orbit
