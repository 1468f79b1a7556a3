/*
 * Gives a test its own data folder and an engine set up on it. The constructor must lay out the
 * folders and copy the project's settings before it builds the engine; after that, scenes are
 * written into the folder, loaded by name and run frame by frame, and the log is read back.
 */
#include "support/EngineFixture.h"

#include "support/TestEngine.h"

#include <atomic>
#include <fstream>
#include <random>

namespace orbit::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The random number keeps test processes apart, and the counter keeps folders within one
    // process apart.
    path_ = std::filesystem::temp_directory_path() /
            ("orbitsling-test-" + std::to_string(device()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor, which would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::filesystem::path& relative, std::string_view text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode writes the text byte for byte, without newline translation.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

EngineFixture::EngineFixture() {
    std::filesystem::create_directories(dir_.path() / "scenes");
    std::filesystem::create_directories(dir_.path() / "resources");
    std::filesystem::copy_file(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "ProjectSettings.json",
                               dir_.path() / "resources" / "ProjectSettings.json");
    EngineConfig config;
    config.dataDir = dir_.path();
    engine_ = makeTestEngine(std::move(config));
}

void EngineFixture::addScene(const std::string& name, std::string_view json) {
    dir_.write(std::filesystem::path("scenes") / (name + ".json"), json);
    engine_->scenes().refresh();
}

void EngineFixture::load(const std::string& name, std::string_view json) {
    addScene(name, json);
    (void)engine_->scenes().loadNow(name);
}

void EngineFixture::frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        engine_->frame(seconds);
    }
}

std::vector<std::string> EngineFixture::linesStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const LogLine& line : engine_->log().lines()) {
        if (line.text.starts_with(prefix)) {
            found.push_back(line.text.substr(prefix.size()));
        }
    }
    return found;
}

} // namespace orbit::test
