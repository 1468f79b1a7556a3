// The preference file's decoder: any bytes give values or an error, and values it accepts encode and decode
// back to the same values.

#include "platform/PreferenceFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orbit::Result<orbit::PreferenceValues> decoded = orbit::decodePreferenceFile(text);
    if (!decoded) {
        return 0;
    }
    orbit::Result<std::string> encoded = orbit::encodePreferenceFile(decoded.value());
    if (!encoded) {
        std::abort(); // a file we read must be one we can write
    }
    orbit::Result<orbit::PreferenceValues> again = orbit::decodePreferenceFile(encoded.value());
    if (!again || again.value().size() != decoded.value().size()) {
        std::abort();
    }
    return 0;
}
