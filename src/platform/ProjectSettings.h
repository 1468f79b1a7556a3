#pragma once
/// Project-wide settings read from resources/ProjectSettings.json: the tags a
/// scene may use, the names of the 32 physics layers, the physics step and
/// gravity, and the game server's address. The defaults are the settings the
/// game ships with, so a damaged or missing file still starts the game.

#include "platform/Result.h"
#include "platform/Vector3.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class ProjectSettings {
public:
    ProjectSettings();

    /// Reads the settings file over the defaults. A field that does not read keeps its default, a layer
    /// entry that does not read is left out, and an unreadable or empty file leaves every default; each
    /// such problem is one line of the result, naming the file and the field. Empty when all is well.
    std::vector<std::string> load(const std::filesystem::path& file);

    /// The layer's number by name, or -1 when no layer has that name.
    int layerByName(std::string_view name) const;
    /// The name of a layer number (empty for an unnamed or out-of-range layer).
    std::string_view layerName(int layer) const;
    /// A mask with the bits of the named layers set; missing names add nothing.
    std::uint32_t layerMask(std::initializer_list<std::string_view> names) const;
    bool hasTag(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return tags_; }

    /// The server clock's address: `serverTimeUrl` when set, else `serverUrl` followed by "/Time.php".
    std::string timeUrl() const;
    /// Points the game at another server: its backend and its clock both follow `url`.
    void overrideServer(std::string url);

    /// The shortest and longest physics step the settings may ask for, in seconds: shorter steps cost more
    /// than any frame can pay for, longer ones let bodies pass through walls.
    static constexpr double kMinFixedTimestep = 0.001;
    static constexpr double kMaxFixedTimestep = 0.1;
    /// The strongest gravity along one axis, m/s².
    static constexpr double kMaxGravity = 1000.0;

    Vector3 gravity = {0.0f, -9.81f, 0.0f}; ///< m/s²
    float fixedTimestep = 0.02f;            ///< seconds per physics step
    /// Layers whose colliders on no body are there only to be hit by ray casts and presses (an aiming
    /// plane that follows the camera): they meet no body and no trigger, and moving one costs no
    /// broadphase update. A mask of layer bits; settings key physics.queryOnlyLayers, a list of names.
    std::uint32_t queryOnlyLayers = 0;
    std::string serverUrl = "http://127.0.0.1:8765"; ///< the game server
    std::string serverTimeUrl;                       ///< the server clock; empty: the game server's own
    std::string serverCaFile;                        ///< extra certificates to trust; empty: the system's

private:
    static std::array<std::string, 32> defaultLayers();

    std::vector<std::string> tags_;
    std::array<std::string, 32> layers_;
};

} // namespace orbit
