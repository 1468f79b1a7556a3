#include "platform/ProjectSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace orbit {

ProjectSettings::ProjectSettings() : tags_{"Untagged"} {
    layers_[0] = "Default";
    layers_[2] = "Ignore Raycast";
    layers_[5] = "UI";
}

Status ProjectSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return Error{file.string() + ": cannot open the project settings"};
    }
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return Error{file.string() + ": not a JSON object"};
    }
    ProjectSettings loaded;
    try {
        if (root.contains("tags")) {
            for (const auto& tag : root.at("tags")) {
                const std::string name = tag.get<std::string>();
                if (!loaded.hasTag(name)) {
                    loaded.tags_.push_back(name);
                }
            }
        }
        if (root.contains("layers")) {
            for (const auto& [number, name] : root.at("layers").items()) {
                const int layer = std::stoi(number);
                if (layer < 0 || layer >= 32) {
                    return Error{file.string() + ": layer number " + number + " is outside 0..31"};
                }
                loaded.layers_[static_cast<std::size_t>(layer)] = name.get<std::string>();
            }
        }
        if (root.contains("physics")) {
            const auto& physics = root.at("physics");
            if (physics.contains("gravity")) {
                const auto& g = physics.at("gravity");
                loaded.gravity = {g.at(0).get<float>(), g.at(1).get<float>(), g.at(2).get<float>()};
            }
            if (physics.contains("fixedTimestep")) {
                loaded.fixedTimestep = physics.at("fixedTimestep").get<float>();
                if (!(loaded.fixedTimestep > 0.0f)) {
                    return Error{file.string() + ": physics.fixedTimestep must be positive"};
                }
            }
        }
        if (root.contains("server")) {
            const auto& server = root.at("server");
            if (server.contains("url")) {
                loaded.serverUrl = server.at("url").get<std::string>();
                if (loaded.serverUrl.empty()) {
                    return Error{file.string() + ": server.url must not be empty"};
                }
            }
            if (server.contains("timeUrl")) {
                loaded.serverTimeUrl = server.at("timeUrl").get<std::string>();
            }
            if (server.contains("caFile")) {
                loaded.serverCaFile = server.at("caFile").get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        return Error{file.string() + ": " + e.what()};
    }
    *this = std::move(loaded);
    return {};
}

std::string ProjectSettings::timeUrl() const {
    if (!serverTimeUrl.empty()) {
        return serverTimeUrl;
    }
    std::string base = serverUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/Time.php";
}

void ProjectSettings::overrideServer(std::string url) {
    serverUrl = std::move(url);
    serverTimeUrl.clear();
}

int ProjectSettings::layerByName(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    const auto found = std::find(layers_.begin(), layers_.end(), name);
    return found == layers_.end() ? -1 : static_cast<int>(found - layers_.begin());
}

std::string_view ProjectSettings::layerName(int layer) const {
    return layer >= 0 && layer < 32 ? std::string_view(layers_[static_cast<std::size_t>(layer)])
                                    : std::string_view{};
}

std::uint32_t ProjectSettings::layerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        if (const int layer = layerByName(name); layer >= 0) {
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

} // namespace orbit
