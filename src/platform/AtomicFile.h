#pragma once
/// Writing a file so that it holds either its old or its new contents whatever happens (a crash, a full
/// disk, a power cut): the text goes to "<file>.tmp", which is synced and renamed over the file, and the
/// folder is synced so the rename lasts. The folder is created when missing.

#include "platform/Result.h"

#include <filesystem>
#include <string_view>

namespace orbit {

/// Replaces `file` with `text`; on failure the file is untouched and the error says which step failed.
Status writeFileAtomically(const std::filesystem::path& file, std::string_view text);

} // namespace orbit
