/*
 * Turns a JSON settings file into tags, layer names, physics numbers and server addresses, and
 * answers lookups on them. load() fills a fresh object and assigns it over this one at the very
 * end, so a failure at any key leaves the current settings whole, and a key absent from the file
 * gets the built-in default rather than the value held before. Layer lookups run both ways over
 * one array of 32 names, in which an empty text marks an unnamed layer. The clock address is
 * worked out on demand from the server address unless one is set.
 */
#include "platform/ProjectSettings.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

namespace orbit {

// These names hold without a settings file. The file's tags are added after "Untagged", while its
// layers can rename these three.
ProjectSettings::ProjectSettings() : tags_{"Untagged"} {
    layers_[0] = "Default";
    layers_[2] = "Ignore Raycast";
    layers_[5] = "UI";
}

namespace {

using nlohmann::json;

/// A finite number within [low, high], or a message saying what the key must hold.
Result<float> numberWithin(const json& value, const std::string& key, double low, double high) {
    // The type is checked first because get<double>() throws on a text. The range test is negated
    // so that NaN, which fails both comparisons, is refused too.
    if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high)) {
        return Error{key + " must be a number from " + NumberText(low) + " to " + NumberText(high)};
    }
    // Rounding follows the check, so a limit can end up slightly outside itself: 0.1 becomes about
    // 0.1000000015 as a float.
    return static_cast<float>(value.get<double>());
}

} // namespace

Status ProjectSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return Error{file.string() + ": cannot open the project settings"};
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    const json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return Error{file.string() + ": not a JSON object"};
    }
    auto fail = [&](const std::string& problem) { return Status(Error{file.string() + ": " + problem}); };
    ProjectSettings loaded;
    try {
        if (root.contains("tags")) {
            if (!root.at("tags").is_array()) {
                return fail("tags must be a list of texts");
            }
            for (const auto& tag : root.at("tags")) {
                if (!tag.is_string() || tag.get<std::string>().empty()) {
                    return fail("tags must be a list of texts");
                }
                const std::string name = tag.get<std::string>();
                // Repeated tags are dropped and the first position is kept, so a file that lists
                // "Untagged" does not add it twice.
                if (!loaded.hasTag(name)) {
                    loaded.tags_.push_back(name);
                }
            }
        }
        if (root.contains("layers")) {
            if (!root.at("layers").is_object()) {
                return fail("layers must map layer numbers to names");
            }
            for (const auto& [number, name] : root.at("layers").items()) {
                int layer = -1;
                const auto [end, code] = std::from_chars(number.data(), number.data() + number.size(), layer);
                // Comparing end with the end of the key refuses trailing characters: "8" gives 8,
                // but "8a" stops early and fails. "-1" parses and is then refused by the range,
                // and an empty key fails through the error code.
                if (code != std::errc{} || end != number.data() + number.size() || layer < 0 || layer >= 32) {
                    return fail("layer number \"" + number + "\" is not a number 0..31");
                }
                if (!name.is_string()) {
                    return fail("layer " + number + " must be named by a text");
                }
                // An empty name is accepted and makes the layer unnamed, even one of the built-in
                // three.
                loaded.layers_[static_cast<std::size_t>(layer)] = name.get<std::string>();
            }
        }
        if (root.contains("physics")) {
            const auto& physics = root.at("physics");
            if (!physics.is_object()) {
                return fail("physics must be an object");
            }
            if (physics.contains("gravity")) {
                const auto& g = physics.at("gravity");
                if (!g.is_array() || g.size() != 3) {
                    return fail("physics.gravity must be [x, y, z]");
                }
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    // Each axis is checked by itself, so the limit applies per component and not
                    // to the vector's length.
                    Result<float> component =
                        numberWithin(g.at(axis), "physics.gravity", -kMaxGravity, kMaxGravity);
                    if (!component) {
                        return fail(component.error());
                    }
                    loaded.gravity[static_cast<int>(axis)] = component.value();
                }
            }
            if (physics.contains("fixedTimestep")) {
                Result<float> step = numberWithin(physics.at("fixedTimestep"), "physics.fixedTimestep",
                                                  kMinFixedTimestep, kMaxFixedTimestep);
                if (!step) {
                    return fail(step.error());
                }
                loaded.fixedTimestep = step.value();
            }
        }
        if (root.contains("server")) {
            const auto& server = root.at("server");
            if (server.contains("url")) {
                // A value that is not a text makes get() throw; the catch below turns that into an
                // error naming the file, and the settings in use stay untouched.
                loaded.serverUrl = server.at("url").get<std::string>();
                if (loaded.serverUrl.empty()) {
                    return Error{file.string() + ": server.url must not be empty"};
                }
            }
            // Unlike url, this may be empty, which makes timeUrl() fall back to the server
            // address.
            if (server.contains("timeUrl")) {
                loaded.serverTimeUrl = server.at("timeUrl").get<std::string>();
            }
            if (server.contains("caFile")) {
                loaded.serverCaFile = server.at("caFile").get<std::string>();
            }
        }
    } catch (const json::exception& e) {
        return fail(e.what());
    }
    *this = std::move(loaded);
    return {};
}

std::string ProjectSettings::timeUrl() const {
    if (!serverTimeUrl.empty()) {
        return serverTimeUrl;
    }
    std::string base = serverUrl;
    // Removes every trailing slash so that the join has exactly one: "base//" gives
    // "base/Time.php".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/Time.php";
}

void ProjectSettings::overrideServer(std::string url) {
    serverUrl = std::move(url);
    // A clock address left over from the settings file would win in timeUrl() and keep the clock
    // on the former server. serverCaFile is kept.
    serverTimeUrl.clear();
}

int ProjectSettings::layerByName(std::string_view name) const {
    // Without this test an empty name would match the first unnamed layer, which is layer 1 with
    // the defaults.
    if (name.empty()) {
        return -1;
    }
    // If two layers share a name, the lower number is found.
    const auto found = std::find(layers_.begin(), layers_.end(), name);
    return found == layers_.end() ? -1 : static_cast<int>(found - layers_.begin());
}

std::string_view ProjectSettings::layerName(int layer) const {
    // The view points into layers_, so it must not be kept across a later load() or beyond this
    // object's life.
    return layer >= 0 && layer < 32 ? std::string_view(layers_[static_cast<std::size_t>(layer)])
                                    : std::string_view{};
}

std::uint32_t ProjectSettings::layerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        if (const int layer = layerByName(name); layer >= 0) {
            // Layer n sets bit n: "Default" and "UI" give 1 | 32 = 33. The unsigned 1 keeps layer
            // 31 clear of the sign bit.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

// Compares exactly, including case. load() relies on it to keep tags_ free of duplicates.
bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

} // namespace orbit
