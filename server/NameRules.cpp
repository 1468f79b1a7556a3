/*
 * Decides whether a name may be held: checkName looks it up in the banned table first, then
 * decodes it to code points and tests length, control characters and spaces on those. The first
 * test that fails gives the answer, so a banned name is reported as banned whatever else is wrong
 * with it.
 */
#include "server/NameRules.h"

#include "online/BannedNames.h"

#include <cstdint>

namespace orbit::server {
namespace {

/// Code points of valid UTF-8 (shortest forms, no surrogates), or nullopt.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text: 0xC3 as the last of five bytes gives 4 + 1 >=
        // 5. The loop below relies on this to stay in bounds.
        if (i + static_cast<std::size_t>(extra) >= text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // A following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is
            // U+00E9.
            point = (point << 6) | (next & 0x3F);
        }
        // Two-byte long forms were already stopped by the lead test, which starts at 0xC2. E0 80
        // AF would decode to 0x2F and is refused here.
        const bool overlong = (extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool isControl(char32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F);
}

bool isSpace(char32_t point) {
    return point == U' ' || point == 0xA0 || point == 0x3000;
}

} // namespace

std::optional<NameRefusal> checkName(std::string_view name) {
    if (IsBannedName(name)) {
        return NameRefusal{"name_banned", "this name is not allowed: it is on the banned-name list"};
    }
    const auto points = decodeUtf8(name);
    if (!points) {
        return NameRefusal{"name_invalid", "the name is not valid UTF-8 text"};
    }
    // Counts code points, not bytes: 24 times U+00E9 is 48 bytes and passes.
    if (points->empty() || points->size() > static_cast<std::size_t>(kMaxNameCharacters)) {
        return NameRefusal{"name_invalid", "the name must be 1 to " + std::to_string(kMaxNameCharacters) +
                                               " characters long"};
    }
    bool onlySpaces = true;
    for (const char32_t point : *points) {
        if (isControl(point)) {
            return NameRefusal{"name_invalid",
                               "the name must not contain control characters such as line breaks"};
        }
        onlySpaces = onlySpaces && isSpace(point);
    }
    if (onlySpaces) {
        return NameRefusal{"name_invalid", "the name must not be only spaces"};
    }
    return std::nullopt;
}

} // namespace orbit::server
