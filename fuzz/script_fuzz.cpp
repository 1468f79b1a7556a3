// Runner scripts: any bytes are refused with the line that is wrong, or run for a few frames over the
// Main scene without a fault. A refusal names a line N such that the lines before it load and the script
// cut after line N is refused with the same words; an action that fails while running names its line too.

#include "FuzzEngine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

/// The line number a runner error starts with ("script line N: ..." or "script line N (action): ...").
std::size_t lineNamed(std::string_view error) {
    constexpr std::string_view kPrefix = "script line ";
    if (!error.starts_with(kPrefix)) {
        std::abort(); // the refusal does not say which line is wrong
    }
    error.remove_prefix(kPrefix.size());
    std::size_t number = 0;
    const auto [end, code] = std::from_chars(error.data(), error.data() + error.size(), number);
    if (code != std::errc() || number == 0) {
        std::abort();
    }
    return number;
}

/// The text up to the end of line `count` (lines count from 1).
std::string_view firstLines(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line) {
        const std::size_t next = text.find('\n', end);
        if (next == std::string_view::npos) {
            return text;
        }
        end = next + 1;
    }
    return text.substr(0, end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbit::Engine& engine = orbit::fuzz::engine();
    if (engine.scenes().activeSceneName().empty()) {
        (void)engine.scenes().loadNow("Main");
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orbit::HeadlessRunner runner(engine, 1.0f / 60.0f);
    const orbit::Status loaded = runner.loadScript(text);
    if (!loaded) {
        const std::size_t line = lineNamed(loaded.error());
        orbit::HeadlessRunner check(engine, 1.0f / 60.0f);
        const orbit::Status before = check.loadScript(firstLines(text, line - 1));
        const orbit::Status upTo = check.loadScript(firstLines(text, line));
        if (!before || upTo || upTo.error() != loaded.error()) {
            std::abort(); // the line named is not the first wrong one
        }
    } else if (const orbit::Status ran = runner.run(4); !ran) {
        (void)lineNamed(ran.error());
    }
    if (loaded) {
        (void)runner.dump();
    }
    engine.log().clear();
    return 0;
}
