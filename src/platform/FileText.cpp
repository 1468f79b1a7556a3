#include "platform/FileText.h"

#include <array>
#include <fstream>
#include <system_error>

namespace orbit {

std::optional<std::string> readFileText(const std::filesystem::path& file) {
    // A folder opens as a stream too, with a size that means nothing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text;
    if (!error && size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(size));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size did not tell: a file that grew meanwhile, or one that gives no size (/proc).
    std::array<char, 16 * 1024> block{};
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

} // namespace orbit
