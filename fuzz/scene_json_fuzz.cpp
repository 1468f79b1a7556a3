// The quick scene-file parser against the general one: whatever text the quick one takes, the general
// one must take too and give the same value (numbers of the same kind, keys, order of array items);
// the quick one must never take a text the general one refuses; and any text either parses into a
// document that gives back the general parser's value, or fails as the general parser fails.

#include "platform/scene/SceneDocument.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json general = nlohmann::json::parse(text, nullptr, false);
    const auto parsed = orbit::SceneDocument::parse(text);
    if (general.is_discarded() != !parsed) {
        std::abort();
    }
    if (parsed && parsed.value()->root().toJson().dump() != general.dump()) {
        std::abort();
    }
    const std::shared_ptr<const orbit::SceneDocument> quick = orbit::SceneDocument::parseCommonForm(text);
    if (quick == nullptr) {
        return 0;
    }
    const nlohmann::json quickJson = quick->root().toJson();
    // Discarded means the general parser refused a text the quick one took.
    if (general.is_discarded() || general != quickJson || general.dump() != quickJson.dump()) {
        std::abort();
    }
    return 0;
}
