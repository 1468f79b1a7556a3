#pragma once
/// Opening addresses for tests and the headless runner: records each address,
/// opens nothing.

#include "platform/services/UrlOpener.h"

#include <string>
#include <vector>

namespace orbit {

class FakeUrlOpener final : public UrlOpener {
public:
    void open(std::string url) override { opened_.push_back(std::move(url)); }

    /// Every address asked for, oldest first, exactly as given.
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

} // namespace orbit
