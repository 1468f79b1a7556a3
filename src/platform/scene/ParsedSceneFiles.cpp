/*
 * Serves parsed scene documents from a map keyed by path, and reads the disk again only when the
 * kept stamps no longer match. Documents are handed out as shared pointers, so a caller's document
 * outlives the entry it came from.
 */
#include "platform/scene/ParsedSceneFiles.h"

#include "platform/FileText.h"
#include "platform/scene/SceneDocument.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace orbit {

ParsedSceneFiles::ParsedSceneFiles() = default;
ParsedSceneFiles::~ParsedSceneFiles() = default;

Result<std::shared_ptr<const SceneDocument>>
ParsedSceneFiles::parseUncached(const std::filesystem::path& file, const std::string& label) {
    std::optional<std::string> text = readFileText(file);
    if (!text) {
        return Error{label + ": cannot open the file"};
    }
    Result<std::shared_ptr<const SceneDocument>> parsed = SceneDocument::parse(std::move(*text));
    if (!parsed) {
        return Error{label + ": " + parsed.error()};
    }
    return parsed;
}

Result<std::shared_ptr<const SceneDocument>> ParsedSceneFiles::parse(const std::filesystem::path& file,
                                                                     const std::string& label) {
    std::error_code timeError;
    std::error_code sizeError;
    const auto time = std::filesystem::last_write_time(file, timeError);
    const auto size = std::filesystem::file_size(file, sizeError);
    // Without both stamps a later change could not be noticed, so the old entry goes and this
    // result is not kept even when parsing succeeds.
    if (timeError || sizeError) {
        files_.erase(file);
        return parseUncached(file, label);
    }
    if (const auto kept = files_.find(file); kept != files_.end()) {
        if (kept->second.time == time && kept->second.size == size) {
            return kept->second.document;
        }
        files_.erase(kept);
    }
    Result<std::shared_ptr<const SceneDocument>> parsed = parseUncached(file, label);
    if (parsed) {
        // The stamps were taken before the read, so if a write in between changed either one, the
        // next call sees a mismatch and reads again.
        files_[file] = Entry{time, size, parsed.value()};
    }
    return parsed;
}

} // namespace orbit
