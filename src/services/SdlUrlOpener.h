#pragma once
/// Opens addresses with the system's own handler (a browser, the store app) through SDL. A failure to
/// open is a warning on the engine log; the game carries on.

#include "platform/services/UrlOpener.h"

namespace orbit {

class Log;

class SdlUrlOpener final : public UrlOpener {
public:
    /// Writes failures to `log`, which must outlive this object.
    explicit SdlUrlOpener(Log& log) : log_(log) {}

    void open(std::string url) override;

private:
    Log& log_;
};

} // namespace orbit
