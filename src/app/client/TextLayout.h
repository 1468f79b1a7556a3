#pragma once
/// Placing a block of text lines inside a rectangle (screen pixels, y up). Lines break at "\n" only.
/// Each line is `lineHeight` tall; baselines are `lineAdvance` apart (the font's line skip times the line
/// spacing). The block is aligned as a whole vertically, each line on its own horizontally, and line
/// corners land on whole pixels so glyphs stay sharp.

#include "platform/render/TextMesh.h"
#include "platform/ui/Rect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit::client {

struct PlacedLine {
    std::string_view text; ///< a view into the laid-out text
    float x = 0;           ///< left edge
    float y = 0;           ///< bottom edge of the line's box
    float width = 0;       ///< as measured
};

struct TextBlock {
    std::vector<PlacedLine> lines; ///< top line first; empty lines included
    float height = 0;              ///< from the bottom of the last line to the top of the first
};

/// The text split at '\n' (a text ending in '\n' ends with an empty line).
std::vector<std::string_view> splitLines(std::string_view text);

/// Lays out `text` in `rect`; `measure` gives a line's width in pixels.
TextBlock layoutText(std::string_view text, const Rect& rect, TextAnchor alignment, float lineHeight,
                     float lineAdvance, const std::function<float(std::string_view)>& measure);

/// Each line of `text` that `measure` finds wider than `maxWidth` cut at a character boundary, its trailing
/// spaces dropped, and ended in "…" so that it fits; lines that fit are kept as they are.
std::string fitLinesWithEllipsis(std::string_view text, float maxWidth,
                                 const std::function<float(std::string_view)>& measure);

} // namespace orbit::client
