// The quick scene-file parser against the general one: whatever text the quick one takes, the general
// one must take too and give the same value (numbers of the same kind, keys, order of array items);
// and the quick one must never take a text the general one refuses.

#include "platform/scene/SceneJson.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::json> quick = orbit::parsePlainSceneJson(text);
    if (!quick) {
        return 0;
    }
    const nlohmann::json general = nlohmann::json::parse(text, nullptr, false);
    // Discarded means the general parser refused a text the quick one took.
    if (general.is_discarded() || general != *quick || general.dump() != quick->dump()) {
        std::abort();
    }
    return 0;
}
