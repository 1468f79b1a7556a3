#pragma once
/// Builds scene files into dormant object trees. A scene file is JSON:
///
///   { "include": ["templates/Tiles.json"],          // optional: files whose templates join this scene
///     "objects":   [ OBJECT, ... ],                  // the scene's root objects, in order
///     "templates": [ OBJECT, ... ] }                 // copied in at run time
///   OBJECT = { "name": "Rocket", "tag": "Player", "layer": "Default", "active": true,
///              "position": [0,0,0], "rotation": [0,0,0] (Euler degrees), "scale": [1,1,1],
///              "surviveLoad": false,
///              "components": [ { "type": "Movement", "enabled": true, "speed": 0, ... } ],
///              "children": [ OBJECT, ... ] }
///
/// Field values are read as FieldJson.h describes.
/// Every problem is reported with the file, the object and the field; a file with any problem builds nothing.

#include "platform/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Engine;
class GameObject;

struct BuiltScene {
    std::vector<GameObject*> roots;     ///< dormant roots, in file order
    std::vector<GameObject*> templates; ///< dormant template roots
};

class ParsedSceneFiles;
class SceneDocument;
class SceneValue;

class SceneLoader {
public:
    /// How deep objects may nest (a root is level 1); deeper trees are a load error, never a deep recursion.
    static constexpr int kMaxDepth = 64;

    /// With `parsedFiles`, scene files and their includes are parsed through it (and so kept parsed).
    explicit SceneLoader(Engine& engine, ParsedSceneFiles* parsedFiles = nullptr)
        : engine_(engine), parsedFiles_(parsedFiles) {}

    /// Builds a scene file. On failure nothing is left behind and the error lists every problem, one per
    /// line.
    Result<BuiltScene> buildFile(const std::filesystem::path& file);
    /// Builds from JSON text; `label` stands for the file name in messages and `baseDir` resolves includes.
    Result<BuiltScene> buildText(std::string_view text, const std::string& label,
                                 const std::filesystem::path& baseDir = {});

private:
    /// The file's document, through the kept parsed files when there are any.
    Result<std::shared_ptr<const SceneDocument>> parse(const std::filesystem::path& file,
                                                       const std::string& label) const;
    Result<BuiltScene> buildParsed(const SceneValue& root, const std::string& label,
                                   const std::filesystem::path& baseDir);

    Engine& engine_;
    ParsedSceneFiles* parsedFiles_;
};

} // namespace orbit
