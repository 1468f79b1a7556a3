#pragma once
// Running the built game to take a picture, and reading the picture back. The game runs under xvfb-run
// (one X server per picture, taken one at a time across test processes through a lock file, as xvfb-run
// picks its display number racily) with Mesa's software renderer.

#include "platform/Result.h"
#include "platform/Vector2.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace orbit::test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< rows from the top down

    /// The pixel at a column and a row counted from the top.
    Rgb at(int column, int row) const;
    /// The pixel under an engine screen point (origin bottom-left, y up).
    Rgb atScreenPoint(Vector2 point) const;
};

/// Whether pictures can be taken here (xvfb-run is installed).
bool canTakePictures();

/// Runs the game with `arguments` plus "--screenshot <file>" and reads the PNG it writes. The error
/// carries the game's output.
Result<Picture> takePicture(const std::vector<std::string>& arguments);

/// A data folder holding the app tests' scenes and the project's settings and materials.
std::filesystem::path appTestData(const std::filesystem::path& into);

} // namespace orbit::test
