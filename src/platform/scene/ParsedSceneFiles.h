#pragma once
/// Scene files kept parsed between loads: every restart of a run loads "Main" again, and reading its JSON
/// once is enough. A file is read again when its size or modification time changed, so an edited scene
/// is seen at its next load. Files that fail to read or parse are not kept.

#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace orbit {

class SceneDocument;

class ParsedSceneFiles {
public:
    ParsedSceneFiles();
    ~ParsedSceneFiles();
    ParsedSceneFiles(const ParsedSceneFiles&) = delete;
    ParsedSceneFiles& operator=(const ParsedSceneFiles&) = delete;

    /// The file's document; an error naming it by `label` when it cannot be read or is not JSON.
    Result<std::shared_ptr<const SceneDocument>> parse(const std::filesystem::path& file,
                                                       const std::string& label);

    /// Reads and parses a file without keeping it.
    static Result<std::shared_ptr<const SceneDocument>> parseUncached(const std::filesystem::path& file,
                                                                      const std::string& label);

private:
    struct Entry {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::shared_ptr<const SceneDocument> document;
    };
    std::map<std::filesystem::path, Entry> files_;
};

} // namespace orbit
