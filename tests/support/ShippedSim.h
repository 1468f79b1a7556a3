#pragma once
// The built orbitsling-sim on the game's own scenes: one run with options and an optional script, read
// back through its exit code and its JSON dump.

#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace orbit::test {

/// One sim run's outcome; the lookups throw when the dump lacks what they name, so a test fails loudly.
struct SimRun {
    int exitCode = -1;
    nlohmann::json dump; ///< discarded (not an object) when the sim wrote none

    const nlohmann::json& object(std::string_view path) const;
    /// The fields of the component of a type on the object at a path.
    const nlohmann::json& fields(std::string_view path, std::string_view type) const;
    float score() const { return fields("Rocket", "PointTrigger").at("PointScore").get<float>(); }
    /// A float preference as dumped; 0 when it was never written, as the game reads it.
    float pref(std::string_view key) const;
    bool logHas(std::string_view text) const;
    /// The field of view the dump's engine state gives the camera at a path.
    float fieldOfView(std::string_view cameraPath) const;
};

/// Runs the sim on the game's data folder with `options` (e.g. "--scene Main --frames 60"); a non-empty
/// `script` is written to `folder` and passed with --script. The dump goes to `folder` too.
SimRun runShippedSim(const TempDir& folder, const std::string& options, std::string_view script = {});

} // namespace orbit::test
