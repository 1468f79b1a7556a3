/*
 * Turns resource paths and scene-file values into shared materials. The codec functions read,
 * write and copy a material field; a string value goes on to the engine's library, while an inline
 * object is parsed on the spot. In the library, tryLoad does the work: it looks in the loaded_
 * map, checks the path, reads and parses the file, and stores the result only when parsing
 * succeeded. load wraps it for callers that want a log line instead of an error value.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/Assert.h"
#include "platform/FileText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneDocument.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orbit {
namespace {

using json = nlohmann::json;

/// Paths stay inside the resource folder: no absolute paths, no "..", no empty parts.
bool safePath(std::string_view path) {
    // A backslash is refused outright because the loop splits on '/' only: "..\x" would pass as
    // one ordinary part, yet Windows treats it as a step upwards.
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find('\\') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // "Materials/Wall" gives "Materials" (slash at 9), then "Wall" from 10, where no slash is left
    // and the loop breaks. "a//b" fails on the empty part at 2.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

// Returns an empty string on success, otherwise the message; on an error the field keeps its old
// value.
std::string readMaterial(void* field, const json& value, ReferenceResolver& resolver) {
    auto& material = *static_cast<std::shared_ptr<Material>*>(field);
    if (value.is_null()) {
        material.reset();
        return {};
    }
    if (value.is_string()) {
        MaterialLibrary* library = resolver.engine().findSystem<MaterialLibrary>();
        if (library == nullptr) {
            return "this engine has no material library";
        }
        Result<std::shared_ptr<Material>> loaded = library->tryLoad(value.get<std::string>());
        if (!loaded) {
            return loaded.error();
        }
        material = std::move(loaded.value());
        return {};
    }
    if (value.is_object()) {
        Result<Material> parsed = Material::fromJson(value);
        if (!parsed) {
            return "inline material: " + parsed.error();
        }
        // Inline objects bypass the library, so two fields with identical JSON get separate
        // materials.
        material = std::make_shared<Material>(std::move(parsed.value()));
        return {};
    }
    return "must be a material path (\"Materials/Wall\"), an inline material object or null";
}

// Writes the full inline object even for a material loaded by path, since a Material doesn't
// record its path.
void writeMaterial(const void* field, json& out) {
    const auto& material = *static_cast<const std::shared_ptr<Material>*>(field);
    if (material == nullptr) {
        out = nullptr;
        return;
    }
    material->toJson(out);
}

// Copies the pointer, so both fields share one material afterwards.
void copyMaterial(void* field, const void* source) {
    *static_cast<std::shared_ptr<Material>*>(field) = *static_cast<const std::shared_ptr<Material>*>(source);
}

} // namespace

const CustomCodec& FieldCodec<std::shared_ptr<Material>>::codec() {
    static const CustomCodec codec{"material", &readMaterial, &writeMaterial, &copyMaterial};
    return codec;
}

MaterialLibrary& MaterialLibrary::of(Engine& engine) {
    MaterialLibrary* library = engine.findSystem<MaterialLibrary>();
    ORBIT_ASSERT(library != nullptr, "the engine has no MaterialLibrary");
    return *library;
}

std::filesystem::path MaterialLibrary::fileFor(std::string_view path) const {
    // Appends the extension as text, so a dot in the name survives: "Wall.v2" reads
    // "Wall.v2.json". The path isn't checked here; tryLoad does that first.
    return engine_.dataDir() / "resources" / (std::string(path) + ".json");
}

Result<std::shared_ptr<Material>> MaterialLibrary::tryLoad(std::string_view path) {
    if (const auto cached = loaded_.find(path); cached != loaded_.end()) {
        return cached->second;
    }
    if (!safePath(path)) {
        return Error{"material path '" + std::string(path) +
                     "' must be a relative resource path like \"Materials/Wall\""};
    }
    const std::filesystem::path file = fileFor(path);
    const std::string shown = "material '" + std::string(path) + "' (" + file.string() + ")";
    std::optional<std::string> text = readFileText(file);
    if (!text) {
        return Error{shown + ": no such file"};
    }
    // Material files are written by the same tools as scenes, in the same plain form.
    const Result<std::shared_ptr<const SceneDocument>> parsed = SceneDocument::parse(std::move(*text));
    // A parse failure becomes a Material error too, so both kinds of damage take the branch below.
    Result<Material> material = parsed ? Material::fromJson(parsed.value()->root().toJson())
                                       : Result<Material>(Error{"not valid JSON"});
    if (!material) {
        // A damaged file costs its look, not the scene: the objects draw with a plain stand-in.
        engine_.log().error(shown + ": " + material.error() + "; a plain stand-in material is drawn instead");
        auto standIn = std::make_shared<Material>("Lit");
        standIn->setName(std::filesystem::path(std::string(path)).filename().string() + " (stand-in)");
        return standIn;
    }
    if (material.value().name().empty()) {
        // As the resource is known by its file: "Materials/Wall" is "Wall".
        material.value().setName(std::filesystem::path(std::string(path)).filename().string());
    }
    auto shared = std::make_shared<Material>(std::move(material.value()));
    // The map holds its own reference, so the material outlives the renderers that drop it.
    loaded_.emplace(std::string(path), shared);
    return shared;
}

std::shared_ptr<Material> MaterialLibrary::load(std::string_view path) {
    Result<std::shared_ptr<Material>> loaded = tryLoad(path);
    if (!loaded) {
        engine_.log().error(loaded.error());
        return nullptr;
    }
    return loaded.value();
}

} // namespace orbit
