/*
 * Draws the built-in pictures from formulas, at whatever size the caller asks for. A name is
 * looked up in kSprites, whose entry holds a shape function, and pixels() calls that function at
 * points across the picture. The answers become pixels: coverage turns into alpha, and the grey
 * level into equal red, green and blue. Shape functions depend on nothing but the point they are
 * given, so they may be sampled in any order. The lookups, the name lists and the error texts all
 * read the same table, so a new picture needs a shape function and an entry there.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace orbit {
namespace {

/// One sample of a picture: whether it is covered, and its grey level there.
struct Sample {
    bool inside = false;
    float grey = 1.0f;
};

/// Where a sample lies: u, v in 0..1 across the picture (v up), and in pixels from the lower-left corner.
struct Point {
    float u;
    float v;
    // Pixel measures keep rounded corners circular on a picture that is not square; shapes built
    // on u and v alone stretch with it.
    float x;
    float y;
    float width;
    float height;
};

struct Vertex {
    float u;
    float v;
};

// Counts the edges crossed by a line running from the point towards larger u: an odd number means
// inside. A level edge fails the first test, so the division by b.v - a.v never meets zero.
bool insidePolygon(std::span<const Vertex> polygon, float u, float v) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[j];
        if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u) {
            inside = !inside;
        }
    }
    return inside;
}

float segmentDistance(Vertex a, Vertex b, float u, float v) {
    const float du = b.u - a.u;
    const float dv = b.v - a.v;
    // Projects the point onto the segment and clamps to its ends, which gives strokes round caps.
    // The two ends must differ, because the squared length is the divisor.
    const float t = std::clamp(((u - a.u) * du + (v - a.v) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
    return std::hypot(u - (a.u + t * du), v - (a.v + t * dv));
}

/// Distance outside a rectangle with rounded corners of `radius` pixels (0 or less: inside).
float roundedRectDistance(const Point& p, float radius) {
    // Both terms are 0 away from the corners, so the result there is -radius. With radius 10 in a
    // 100x100 picture, the point (2, 2) gives 8 and 8, so about 11.3 - 10 = 1.3 pixels outside.
    const float dx = std::max({radius - p.x, 0.0f, p.x - (p.width - radius)});
    const float dy = std::max({radius - p.y, 0.0f, p.y - (p.height - radius)});
    return std::hypot(dx, dy) - radius;
}

float centreDistance(const Point& p) {
    return std::hypot(p.u - 0.5f, p.v - 0.5f);
}

Sample white(const Point&) {
    return {true, 1.0f};
}

Sample uiSprite(const Point& p) {
    const float shorter = std::min(p.width, p.height);
    // At a shorter side of 100 the radius is 22 and the rim 4 pixels: 3 pixels in from a straight
    // edge gives -3, which is rim, and 5 pixels in gives -5, which is not.
    const float outside = roundedRectDistance(p, 0.22f * shorter);
    // A thin darker rim reads as the button's edge once tinted.
    return {outside <= 0.0f, outside > -0.04f * shorter ? 0.85f : 1.0f};
}

Sample background(const Point& p) {
    // The grey rises with v, so a pixel's upper and lower corners differ and pixels() averages
    // samples even away from the edges.
    return {roundedRectDistance(p, 0.08f * std::min(p.width, p.height)) <= 0.0f, 0.8f + 0.2f * p.v};
}

Sample circle(const Point& p) {
    return {centreDistance(p) <= 0.5f, 1.0f};
}

Sample knob(const Point& p) {
    const float r = centreDistance(p);
    return {r <= 0.5f, r >= 0.36f && r <= 0.44f ? 0.72f : 1.0f};
}

Sample coin(const Point& p) {
    const float r = centreDistance(p);
    // A darker rim outside 0.42, a slightly dimmed face within 0.34, and the brightest band
    // between them.
    const float grey = r > 0.42f ? 0.8f : (r < 0.34f ? 0.92f : 1.0f);
    return {r <= 0.5f, grey};
}

Sample star(const Point& p) {
    static const std::array<Vertex, 10> points = [] {
        std::array<Vertex, 10> vertices{};
        for (int i = 0; i < 10; ++i) {
            // Starts at the top and goes anticlockwise in steps of 36 degrees, alternating tips
            // and notches: i = 0 gives (0.5, 1.0), i = 1 about (0.38, 0.66).
            const float angle = 3.14159265f * (0.5f + static_cast<float>(i) * 0.2f);
            const float radius = i % 2 == 0 ? 0.5f : 0.2f;
            vertices[static_cast<std::size_t>(i)] = {0.5f + radius * std::cos(angle),
                                                     0.5f + radius * std::sin(angle)};
        }
        return vertices;
    }();
    return {insidePolygon(points, p.u, p.v), 1.0f};
}

Sample crystal(const Point& p) {
    static constexpr std::array<Vertex, 5> outline{
        {{0.3f, 0.95f}, {0.7f, 0.95f}, {0.95f, 0.65f}, {0.5f, 0.05f}, {0.05f, 0.65f}}};
    // The facets meet at v = 0.65, the outline's widest level; below it the left and right halves
    // get different greys.
    const float grey = p.v > 0.65f ? 1.0f : (p.u < 0.5f ? 0.75f : 0.9f);
    return {insidePolygon(outline, p.u, p.v), grey};
}

Sample arrow(const Point& p) {
    static constexpr std::array<Vertex, 3> head{{{0.5f, 0.12f}, {0.94f, 0.5f}, {0.5f, 0.88f}}};
    // The shaft runs on to 0.56, past the head's base at 0.5, so no gap shows where they join.
    const bool shaft = p.u >= 0.08f && p.u <= 0.56f && p.v >= 0.38f && p.v <= 0.62f;
    return {shaft || insidePolygon(head, p.u, p.v), 1.0f};
}

Sample checkmark(const Point& p) {
    // The nearer of two strokes sharing the point (0.4, 0.24) decides, which joins them with a
    // rounded corner.
    const float d = std::min(segmentDistance({0.14f, 0.52f}, {0.4f, 0.24f}, p.u, p.v),
                             segmentDistance({0.4f, 0.24f}, {0.86f, 0.78f}, p.u, p.v));
    return {d <= 0.07f, 1.0f};
}

Sample cross(const Point& p) {
    const float d = std::min(segmentDistance({0.2f, 0.2f}, {0.8f, 0.8f}, p.u, p.v),
                             segmentDistance({0.2f, 0.8f}, {0.8f, 0.2f}, p.u, p.v));
    return {d <= 0.08f, 1.0f};
}

/// A pointing hand seen from the back, finger up: the finger's tip is the point it shows.
Sample finger(const Point& p) {
    // The finger starts below the palm's top edge, so the two overlap; its rounded tip reaches v =
    // 0.86 + 0.12 = 0.98.
    const bool fingerCovered = segmentDistance({0.5f, 0.5f}, {0.5f, 0.86f}, p.u, p.v) <= 0.12f;
    static constexpr std::array<Vertex, 6> palm{
        {{0.26f, 0.56f}, {0.74f, 0.56f}, {0.8f, 0.36f}, {0.68f, 0.04f}, {0.34f, 0.04f}, {0.2f, 0.36f}}};
    const bool thumb = segmentDistance({0.26f, 0.32f}, {0.12f, 0.5f}, p.u, p.v) <= 0.08f;
    const bool covered = fingerCovered || insidePolygon(palm, p.u, p.v) || thumb;
    // The knuckles' line reads as a hand once tinted.
    const bool knuckles = !fingerCovered && std::abs(p.v - 0.52f) < 0.015f;
    return {covered, knuckles ? 0.7f : 1.0f};
}

/// A thin circle round a dot, for a pulse round a point.
Sample ring(const Point& p) {
    const float r = centreDistance(p);
    return {(r <= 0.5f && r >= 0.42f) || r <= 0.05f, 1.0f};
}

struct Entry {
    std::string_view name;
    Sample (*shape)(const Point&);
};

// The order here is the order of names() and of the error text. The count must match the entries:
// a larger one would leave an entry with an empty name and a null function.
constexpr std::array<Entry, 13> kSprites{{
    {"White", white},
    {"UISprite", uiSprite},
    {"Background", background},
    {"Circle", circle},
    {"Knob", knob},
    {"Coin", coin},
    {"Star", star},
    {"Crystal", crystal},
    {"Arrow", arrow},
    {"Checkmark", checkmark},
    {"Cross", cross},
    {"Finger", finger},
    {"Ring", ring},
}};

// Matches the exact name, case included; null when there is none. The pointer refers to the
// constant table, so it stays valid.
const Entry* findEntry(std::string_view name) {
    const auto found =
        std::find_if(kSprites.begin(), kSprites.end(), [&](const Entry& e) { return e.name == name; });
    return found == kSprites.end() ? nullptr : &*found;
}

std::uint8_t toByte(float value) {
    // Clamping comes first because a value beyond a byte would wrap round in the cast. 0.85
    // becomes 216.75, rounded to 217.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

const std::vector<std::string_view>& SpriteLibrary::names() {
    static const std::vector<std::string_view> list = [] {
        std::vector<std::string_view> all;
        for (const Entry& entry : kSprites) {
            all.push_back(entry.name);
        }
        return all;
    }();
    return list;
}

bool SpriteLibrary::has(std::string_view name) {
    return findEntry(name) != nullptr;
}

std::string SpriteLibrary::nameList() {
    std::string list;
    for (std::size_t i = 0; i < kSprites.size(); ++i) {
        if (i > 0) {
            // The last name is joined with "or", the earlier ones with commas, to end the sentence
            // in the error of pixels().
            list += i + 1 == kSprites.size() ? " or " : ", ";
        }
        list += "\"" + std::string(kSprites[i].name) + "\"";
    }
    return list;
}

Result<std::vector<std::uint8_t>> SpriteLibrary::pixels(std::string_view name, int width, int height) {
    const Entry* entry = findEntry(name);
    if (entry == nullptr) {
        return Error{"unknown sprite \"" + std::string(name) + "\": must be one of " + nameList()};
    }
    // Checked before any arithmetic: it rules out dividing by a zero size and bounds the memory
    // allocated below.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        return Error{"sprite \"" + std::string(name) + "\": size " + std::to_string(width) + "x" +
                     std::to_string(height) + " must be 1.." + std::to_string(kMaxSize) + " on each side"};
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Rows run from the top; the shapes are drawn with y up.
    auto sampleAt = [&](float x, float yFromTop) {
        const float y = h - yFromTop;
        return entry->shape({x / w, y / h, x, y, w, h});
    };
    // The shape at every pixel corner: a pixel whose four corners agree is taken as uniform, and only the
    // others (the edges) get 4x4 samples for their anti-aliasing.
    const auto columns = static_cast<std::size_t>(width) + 1;
    // Neighbouring pixels share corners, so the grid has one more row and column than the picture:
    // 2x2 pixels need 9 evaluations instead of 16.
    std::vector<Sample> corners(columns * (static_cast<std::size_t>(height) + 1));
    for (int row = 0; row <= height; ++row) {
        for (int column = 0; column <= width; ++column) {
            corners[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)] =
                sampleAt(static_cast<float>(column), static_cast<float>(row));
        }
    }
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t corner =
                static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column);
            const Sample& first = corners[corner];
            const bool uniform = [&] {
                // The right, lower and lower-right corners; the extra row and column keep these
                // indexes valid for the last pixels too.
                for (const std::size_t other : {corner + 1, corner + columns, corner + columns + 1}) {
                    if (corners[other].inside != first.inside || corners[other].grey != first.grey) {
                        return false;
                    }
                }
                return true;
            }();
            float covered = first.inside ? 1.0f : 0.0f;
            float grey = first.grey;
            if (!uniform) {
                float count = 0.0f;
                float greyCovered = 0.0f;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Samples sit at the centres of a 4x4 grid, at offsets 0.125, 0.375, 0.625
                        // and 0.875 within the pixel.
                        const Sample sample =
                            sampleAt(static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                     static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples);
                        if (sample.inside) {
                            count += 1.0f;
                            // Uncovered samples add no grey, so the level outside a shape never
                            // tints its edge.
                            greyCovered += sample.grey;
                        }
                    }
                }
                // With 6 of the 16 samples covered this is 0.375, stored as alpha 96.
                covered = count / (kSamples * kSamples);
                // Corners may differ while no sample is covered; the pixel is then white with
                // alpha 0, and nothing is divided by zero.
                grey = count > 0.0f ? greyCovered / count : 1.0f;
            }
            const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(column)) *
                                   4;
            // The grey is stored without being multiplied by coverage, so an edge pixel keeps its
            // full colour and alpha alone fades it.
            rgba[at] = rgba[at + 1] = rgba[at + 2] = toByte(grey);
            rgba[at + 3] = toByte(covered);
        }
    }
    return rgba;
}

} // namespace orbit
