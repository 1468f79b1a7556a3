#include "platform/scene/ParsedSceneFiles.h"

#include "platform/FileText.h"
#include "platform/scene/SceneJson.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

namespace orbit {

ParsedSceneFiles::ParsedSceneFiles() = default;
ParsedSceneFiles::~ParsedSceneFiles() = default;

Result<std::shared_ptr<const nlohmann::json>>
ParsedSceneFiles::parseUncached(const std::filesystem::path& file, const std::string& label) {
    const std::optional<std::string> text = readFileText(file);
    if (!text) {
        return Error{label + ": cannot open the file"};
    }
    try {
        return std::make_shared<const nlohmann::json>(parseSceneJson(*text));
    } catch (const nlohmann::json::exception& e) {
        // Also a number too large for a double, which the parser reports as out of range.
        return Error{label + ": not valid JSON: " + e.what()};
    }
}

Result<std::shared_ptr<const nlohmann::json>> ParsedSceneFiles::parse(const std::filesystem::path& file,
                                                                      const std::string& label) {
    std::error_code timeError;
    std::error_code sizeError;
    const auto time = std::filesystem::last_write_time(file, timeError);
    const auto size = std::filesystem::file_size(file, sizeError);
    if (timeError || sizeError) {
        files_.erase(file);
        return parseUncached(file, label);
    }
    if (const auto kept = files_.find(file); kept != files_.end()) {
        if (kept->second.time == time && kept->second.size == size) {
            return kept->second.root;
        }
        files_.erase(kept);
    }
    Result<std::shared_ptr<const nlohmann::json>> parsed = parseUncached(file, label);
    if (parsed) {
        files_[file] = Entry{time, size, parsed.value()};
    }
    return parsed;
}

} // namespace orbit
