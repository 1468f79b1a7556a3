#pragma once
/// Materials loaded from the engine's resource store by path: load("Materials/OutlineMask") reads
/// resources/Materials/OutlineMask.json below the engine's data folder. Each path is read once per
/// engine; later loads hand out the same shared material (change a copy, not the shared one, for
/// per-object looks). A file that is there but damaged (not JSON, not a material) gives a plain "Lit"
/// stand-in named "<name> (stand-in)", with an error line naming the file, so the scene still loads. A
/// failed load is not remembered, so a fixed file loads on the next try.

#include "platform/Result.h"
#include "platform/render/Material.h"
#include "platform/scene/EngineSystem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orbit {

class Engine;

class MaterialLibrary : public EngineSystem {
public:
    /// A library reading below the engine's data folder and logging on its log; lives as long as the engine.
    explicit MaterialLibrary(Engine& engine) : engine_(engine) {}

    /// The engine's library (one of the standard systems).
    static MaterialLibrary& of(Engine& engine);

    /// The material at a resource path (no extension); nullptr with an error on the engine log when
    /// the path is bad or the file is missing; a stand-in (logged) when its content is not a material.
    std::shared_ptr<Material> load(std::string_view path);
    /// As load, but hands a bad path or a missing file back instead of logging it.
    Result<std::shared_ptr<Material>> tryLoad(std::string_view path);
    /// The file a path reads.
    std::filesystem::path fileFor(std::string_view path) const;

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> loaded_;
};

} // namespace orbit
