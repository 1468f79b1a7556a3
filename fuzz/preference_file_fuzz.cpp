// The preference file's decoder: any bytes give values or an error, and values it accepts encode and decode
// back to the same values: the same keys, each of the same kind, with the same float bits (any NaN stays a
// NaN), the same integer and the same bytes of text.

#include "platform/PreferenceFile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool sameValue(const orbit::PreferenceValue& a, const orbit::PreferenceValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::isnan(*fa) ? std::isnan(fb)
                               : std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orbit::Result<orbit::DecodedPreferences> decoded = orbit::decodePreferenceFile(text);
    if (!decoded) {
        return 0;
    }
    const orbit::PreferenceValues& values = decoded.value().values;
    orbit::Result<std::string> encoded = orbit::encodePreferenceFile(values);
    if (!encoded) {
        std::abort(); // a file we read must be one we can write
    }
    orbit::Result<orbit::DecodedPreferences> again = orbit::decodePreferenceFile(encoded.value());
    if (!again || !again.value().unreadableKeys.empty() || again.value().values.size() != values.size()) {
        std::abort();
    }
    for (const auto& [key, value] : values) {
        const auto found = again.value().values.find(key);
        if (found == again.value().values.end() || !sameValue(found->second, value)) {
            std::abort();
        }
    }
    return 0;
}
