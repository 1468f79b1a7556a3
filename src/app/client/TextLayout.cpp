/*
 * Splits text at newlines, then either places the lines in a rectangle or shortens each one to a
 * width. Widths come solely from the caller's measure function. Placed lines are views, so the
 * text given to layoutText must outlive the block; fitted text is a new string.
 */
#include "app/client/TextLayout.h"

#include "platform/render/TextAnchor.h"

#include <cmath>

namespace orbit::client {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

/// The longest start of `line` that, with the ellipsis after it, fits in `maxWidth`.
std::string fitLine(std::string_view line, float maxWidth,
                    const std::function<float(std::string_view)>& measure) {
    if (measure(line) <= maxWidth) {
        return std::string(line);
    }
    std::size_t end = line.size();
    while (end > 0) {
        // Steps back to a character's first byte, so a UTF-8 sequence is never split: dropping "é"
        // (C3 A9) removes both bytes.
        do {
            --end;
        } while (end > 0 && isContinuationByte(line[end]));
        std::string_view kept = line.substr(0, end);
        while (!kept.empty() && kept.back() == ' ') {
            kept.remove_suffix(1);
        }
        std::string candidate = std::string(kept) + std::string(kEllipsis);
        if (measure(candidate) <= maxWidth) {
            return candidate;
        }
    }
    // Reached when even the ellipsis alone is too wide, so the result can exceed maxWidth.
    return std::string(kEllipsis);
}

} // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

TextBlock layoutText(std::string_view text, const Rect& rect, TextAnchor alignment, float lineHeight,
                     float lineAdvance, const std::function<float(std::string_view)>& measure) {
    TextBlock block;
    const std::vector<std::string_view> lines = splitLines(text);
    const float count = static_cast<float>(lines.size());
    // Even empty text gives one line, so count is at least 1. Three lines of height 20 with an
    // advance of 24 make 20 + 2 * 24 = 68.
    block.height = lineHeight + (count - 1.0f) * lineAdvance;
    const float bottom = rect.y + (rect.height - block.height) * verticalAlignment(alignment);
    const float top = bottom + block.height;
    const float across = horizontalAlignment(alignment);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = lines[i].empty() ? 0.0f : measure(lines[i]);
        const float x = rect.x + (rect.width - width) * across;
        // With y up, later lines get smaller values: in that example, with the block's bottom at
        // 0, the lines sit at 48, 24 and 0.
        const float y = top - lineHeight - static_cast<float>(i) * lineAdvance;
        block.lines.push_back({lines[i], std::round(x), std::round(y), width});
    }
    return block;
}

std::string fitLinesWithEllipsis(std::string_view text, float maxWidth,
                                 const std::function<float(std::string_view)>& measure) {
    std::string fitted;
    const std::vector<std::string_view> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        fitted += fitLine(lines[i], maxWidth, measure);
        if (i + 1 < lines.size()) {
            fitted += '\n';
        }
    }
    return fitted;
}

} // namespace orbit::client
