#pragma once
/// Writing a file so that it holds either its old or its new contents whatever happens (a crash, a full
/// disk, a power cut, another process writing the same file): the text goes to a temporary file of this
/// process's own ("<file>.tmp.<process id>"), which is synced and renamed over the file, and the folder is
/// synced so the rename lasts. Two processes saving at once never share a temporary file, so each rename
/// puts one complete text in place and the last one wins. A symbolic link is written through: its
/// target is replaced and the link stays. The folder is created when missing.

#include "platform/Result.h"

#include <filesystem>
#include <string_view>

namespace orbit {

/// Replaces `file` with `text`; on failure the file is untouched and the error says which step failed.
Status writeFileAtomically(const std::filesystem::path& file, std::string_view text);

/// The file a write to `file` replaces: `file` itself, or the end of its chain of symbolic links.
std::filesystem::path writeTarget(const std::filesystem::path& file);

/// Removes temporary files that writers of `file` left when they were killed mid-write (those whose
/// process has ended); a live writer's temporary file is left alone.
void removeAbandonedTemporaries(const std::filesystem::path& file);

} // namespace orbit
