#include "platform/FileText.h"

#include <array>
#include <cstdio>
#include <memory>
#include <system_error>

namespace orbit {
namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<std::string> readFileText(const std::filesystem::path& file) {
    // A folder opens as a file too, with a size that means nothing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    const std::unique_ptr<std::FILE, CloseFile> in(std::fopen(file.c_str(), "rb"));
    if (in == nullptr) {
        return std::nullopt;
    }
    // Unbuffered, so the bytes go straight into the text: a start reads dozens of files, and a stream
    // buffer for each costs more than the small ones' reading.
    std::setvbuf(in.get(), nullptr, _IONBF, 0);
    std::string text;
    if (!error && size > 0) {
        text.resize(static_cast<std::size_t>(size));
        text.resize(std::fread(text.data(), 1, text.size(), in.get()));
    }
    // Whatever the size did not tell: a file that grew meanwhile, or one that gives no size (/proc).
    for (int next = std::fgetc(in.get()); next != EOF; next = std::fgetc(in.get())) {
        text.push_back(static_cast<char>(next));
        std::array<char, 16 * 1024> block{};
        for (std::size_t got = block.size(); got == block.size();) {
            got = std::fread(block.data(), 1, block.size(), in.get());
            text.append(block.data(), got);
        }
    }
    if (std::ferror(in.get()) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace orbit
