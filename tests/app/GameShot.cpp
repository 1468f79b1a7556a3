/*
 * Runs the game through a shell command and turns the PNG it writes into a Picture that tests can
 * sample by pixel or by screen point. takePicture quotes the arguments, waits for the game,
 * collects its log and picture from temporary files, and removes both before returning.
 * appTestData builds the data folder that a test can point the game at.
 */
#include "GameShot.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stb/stb_image.h>

namespace orbit::test {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added, and the string reopened: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

Rgb Picture::at(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) {
        // No real pixel has negative channels, so a test can sample past the edge without reading
        // outside the buffer.
        return {-1, -1, -1};
    }
    const std::size_t i =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)) *
        4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

Rgb Picture::atScreenPoint(Vector2 point) const {
    // Flips y because picture rows count from the top: at height 960, y = 0.5 is row 959 and y =
    // 959.5 is row 0.
    return at(static_cast<int>(std::floor(point.x)), height - 1 - static_cast<int>(std::floor(point.y)));
}

bool canTakePictures() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

Result<Picture> takePicture(const std::vector<std::string>& arguments) {
    // The random number keeps the files of test processes running at the same time apart.
    std::random_device device;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("orbitsling-shot-" + std::to_string(device()));
    const std::filesystem::path png = base.string() + ".png";
    const std::filesystem::path log = base.string() + ".log";
    // The GL driver and the X libraries are loaded and unloaded by the system; what they leave allocated
    // the game cannot free, and their stacks are unreadable once unloaded, so a sanitized game checks
    // everything but leaks.
    std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" flock " +
                          quoted((std::filesystem::temp_directory_path() / "orbitsling-xvfb.lock").string()) +
                          " xvfb-run -a -s '-screen 0 1280x1024x24' " + quoted(ORBIT_DESKTOP_PATH);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    command += " --screenshot " + quoted(png.string()) + " >" + quoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = readAll(log);
    std::filesystem::remove(log);
    if (status != 0) {
        std::filesystem::remove(png);
        // The status is what std::system returned, which on Linux is a wait status: exit code 1
        // shows as 256.
        return Error{"the game failed (status " + std::to_string(status) + "):\n" + output};
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which the four bytes per pixel in
    // Picture::at rely on.
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(png);
    if (pixels == nullptr) {
        return Error{"no readable picture was written:\n" + output};
    }
    // The pixels are copied into the vector, so stb's buffer can be freed straight after.
    Picture picture{width, height,
                    std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
    stbi_image_free(pixels);
    return picture;
}

// The copies do not overwrite, so they throw if the folder already holds these files; pass a fresh
// one.
std::filesystem::path appTestData(const std::filesystem::path& into) {
    std::filesystem::create_directories(into / "resources");
    std::filesystem::copy(ORBIT_APP_TEST_DATA "/scenes", into / "scenes",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "ProjectSettings.json",
                               into / "resources" / "ProjectSettings.json");
    std::filesystem::copy(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "Materials",
                          into / "resources" / "Materials", std::filesystem::copy_options::recursive);
    return into;
}

} // namespace orbit::test
