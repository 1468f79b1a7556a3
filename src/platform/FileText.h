#pragma once
/// Reads a whole file into memory.

#include <filesystem>
#include <optional>
#include <string>

namespace orbit {

/// The file's bytes, or nothing when it cannot be opened or read. The size is asked first, so the text
/// lands in one buffer of its final size: growing a buffer while reading copies it, and each copy
/// touches fresh memory, which a starting process pays for page by page.
std::optional<std::string> readFileText(const std::filesystem::path& file);

} // namespace orbit
