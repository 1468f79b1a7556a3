/*
 * Holds project settings that start as built-in defaults and can be overlaid by a JSON file.
 * Loading resets the object first, then reads tags, layers, physics and server in that order,
 * gathering problems as text instead of stopping at a bad field. Layers come before physics
 * because the query-only mask is built by looking names up in the layer table. The lookups at the
 * end work on the same table and tag list, and the loader uses them too. An address override has
 * to come after loading, since loading puts the server fields back to their defaults.
 */
#include "platform/ProjectSettings.h"

#include "platform/FileText.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

namespace orbit {

// The layer table is filled before the mask is computed, because layerMask searches it. With the
// defaults, AimPlane is layer 9, so the mask starts as 1 << 9 = 512.
ProjectSettings::ProjectSettings()
    : tags_{"Untagged", "Player", "Wall", "PlusCoin", "PlusCrystal", "Range", "MainCamera", "Finish"} {
    layers_ = defaultLayers();
    queryOnlyLayers = layerMask({"AimPlane"});
}

// Slots not assigned here stay empty strings, which layerByName and layerName treat as unnamed
// layers.
std::array<std::string, 32> ProjectSettings::defaultLayers() {
    std::array<std::string, 32> layers;
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    layers[8] = "Characters";
    layers[9] = "AimPlane";
    layers[10] = "Ground";
    layers[11] = "Scenery";
    return layers;
}

namespace {

using nlohmann::json;

/// A finite number within [low, high], or a message saying what the key must hold.
Result<float> numberWithin(const json& value, const std::string& key, double low, double high) {
    // The range test is written as a negated "inside" so that a NaN, which fails every comparison,
    // is rejected too. It runs in double, before the value is rounded to float.
    if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high)) {
        return Error{key + " must be a number from " + NumberText(low) + " to " + NumberText(high)};
    }
    return static_cast<float>(value.get<double>());
}

} // namespace

std::vector<std::string> ProjectSettings::load(const std::filesystem::path& file) {
    // Starting from a fresh set of defaults keeps values from an earlier load from leaking into
    // this one. The copy also stays at hand to restore single layer names further down.
    const ProjectSettings defaults;
    *this = defaults;
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(file.string() + ": " + what); };
    const std::optional<std::string> text = readFileText(file);
    if (!text) {
        problem("cannot open the project settings; every setting keeps its default");
        return problems;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check turns into a problem line.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem("not a JSON object; every setting keeps its default");
        return problems;
    }
    const std::string kept = "; the default is kept";

    if (const auto tags = root.find("tags"); tags != root.end()) {
        // The list is taken whole or not at all: one entry that is empty or not a text keeps the
        // default tags.
        const bool allTexts =
            tags->is_array() && std::all_of(tags->begin(), tags->end(), [](const json& tag) {
                return tag.is_string() && !tag.get_ref<const std::string&>().empty();
            });
        if (!allTexts) {
            problem("tags must be a list of texts" + kept);
        } else {
            // "Untagged" is always present and first, and hasTag drops repeats, so ["Enemy",
            // "Untagged", "Enemy"] gives Untagged, Enemy.
            tags_ = {"Untagged"};
            for (const auto& tag : *tags) {
                if (!hasTag(tag.get_ref<const std::string&>())) {
                    tags_.push_back(tag.get<std::string>());
                }
            }
        }
    }
    if (const auto layers = root.find("layers"); layers != root.end()) {
        if (!layers->is_object()) {
            problem("layers must map layer numbers to names" + kept);
        } else {
            // A file that names layers names all it wants besides the engine's own three.
            layers_ = {};
            layers_[0] = "Default";
            layers_[2] = "Ignore Raycast";
            layers_[5] = "UI";
            for (const auto& [number, name] : layers->items()) {
                int layer = -1;
                const auto [end, code] = std::from_chars(number.data(), number.data() + number.size(), layer);
                // The end check rejects keys that only begin with a number: "3x" parses as 3 but
                // stops at the x. An empty key fails through the error code, and "-1" through the
                // range check.
                if (code != std::errc{} || end != number.data() + number.size() || layer < 0 || layer >= 32) {
                    problem("layer number \"" + number + "\" is not a number 0..31; that entry is left out");
                } else if (!name.is_string()) {
                    const auto slot = static_cast<std::size_t>(layer);
                    // The table was cleared above, so the default name has to be put back
                    // explicitly; a bad entry for 9 gives "AimPlane" again.
                    layers_[slot] = defaults.layers_[slot];
                    problem("layer " + number + " must be named by a text" + kept);
                } else {
                    layers_[static_cast<std::size_t>(layer)] = name.get<std::string>();
                }
            }
        }
    }
    // The shipped game's aiming plane follows its layer's name when a file numbers the layers anew.
    queryOnlyLayers = layerMask({"AimPlane"});
    // An explicit physics.queryOnlyLayers below replaces the mask just derived from the layer
    // name, so this section must come after it.
    if (const auto physics = root.find("physics"); physics != root.end()) {
        if (!physics->is_object()) {
            problem("physics must be an object" + kept);
        } else {
            if (const auto g = physics->find("gravity"); g != physics->end()) {
                Vector3 read;
                std::string wrong;
                if (!g->is_array() || g->size() != 3) {
                    wrong = "physics.gravity must be [x, y, z]";
                }
                // Components collect in a local and the loop stops at the first bad one, so
                // gravity changes only when all three are valid. The test on `wrong` also keeps
                // at() from running on a value that is not a three-element array.
                for (std::size_t axis = 0; wrong.empty() && axis < 3; ++axis) {
                    Result<float> component =
                        numberWithin(g->at(axis), "physics.gravity", -kMaxGravity, kMaxGravity);
                    if (component) {
                        read[static_cast<int>(axis)] = component.value();
                    } else {
                        wrong = component.error();
                    }
                }
                if (wrong.empty()) {
                    gravity = read;
                } else {
                    problem(wrong + kept);
                }
            }
            if (const auto step = physics->find("fixedTimestep"); step != physics->end()) {
                Result<float> read =
                    numberWithin(*step, "physics.fixedTimestep", kMinFixedTimestep, kMaxFixedTimestep);
                if (read) {
                    fixedTimestep = read.value();
                } else {
                    problem(read.error() + kept);
                }
            }
            if (const auto only = physics->find("queryOnlyLayers"); only != physics->end()) {
                std::uint32_t read = 0;
                std::string wrong;
                if (!only->is_array()) {
                    wrong = "physics.queryOnlyLayers must be a list of layer names";
                }
                // Names resolve against the layers already read from this file. One unknown name
                // rejects the whole list, while an empty list is valid and clears the mask. With
                // the default layers, ["Water", "UI"] gives 16 + 32 = 48.
                for (std::size_t i = 0; wrong.empty() && i < only->size(); ++i) {
                    const json& name = (*only)[i];
                    const int layer = name.is_string() ? layerByName(name.get_ref<const std::string&>()) : -1;
                    if (layer < 0) {
                        wrong = "physics.queryOnlyLayers must list names of layers";
                    } else {
                        read |= 1u << static_cast<unsigned>(layer);
                    }
                }
                if (wrong.empty()) {
                    queryOnlyLayers = read;
                } else {
                    problem(wrong + kept);
                }
            }
        }
    }
    if (const auto server = root.find("server"); server != root.end()) {
        if (!server->is_object()) {
            problem("server must be an object" + kept);
        } else {
            // An absent key leaves the default silently; only a present but unusable value is
            // reported.
            auto readText = [&](const char* key, std::string& into, bool mayBeEmpty) {
                const auto value = server->find(key);
                if (value == server->end()) {
                    return;
                }
                if (!value->is_string() || (!mayBeEmpty && value->get_ref<const std::string&>().empty())) {
                    problem(std::string("server.") + key + " must be " +
                            (mayBeEmpty ? "a text" : "a text, not empty") + kept);
                    return;
                }
                into = value->get<std::string>();
            };
            readText("url", serverUrl, false);
            readText("timeUrl", serverTimeUrl, true);
            readText("caFile", serverCaFile, true);
        }
    }
    return problems;
}

// Trailing slashes are stripped so the joined path has exactly one: a base ending in "host//"
// becomes "host/Time.php".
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

// Clearing the separate clock address makes timeUrl derive it from the new server. The certificate
// file setting is left as it was.
void ProjectSettings::overrideServer(std::string url) {
    serverUrl = std::move(url);
    serverTimeUrl.clear();
}

// An empty name is refused up front because it would otherwise match the first unnamed slot, layer
// 3 in the defaults. If two layers share a name, the lower number wins.
int ProjectSettings::layerByName(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    const auto found = std::find(layers_.begin(), layers_.end(), name);
    return found == layers_.end() ? -1 : static_cast<int>(found - layers_.begin());
}

// The view points into the layer table, so it must not be kept across a load or beyond the life of
// this object.
std::string_view ProjectSettings::layerName(int layer) const {
    return layer >= 0 && layer < 32 ? std::string_view(layers_[static_cast<std::size_t>(layer)])
                                    : std::string_view{};
}

std::uint32_t ProjectSettings::layerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        if (const int layer = layerByName(name); layer >= 0) {
            // The shift is done on an unsigned 1 so that layer 31 can use the top bit.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

// The match is exact, including case.
bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

} // namespace orbit
