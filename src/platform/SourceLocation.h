#pragma once
/// Where in the source a call was made, filled in at the call site like a default argument. Our own small
/// type rather than the standard one, which not every compiler we build with provides yet.

#include <cstdint>

namespace orbit {

class SourceLocation {
public:
    /// The location of the call that evaluates this default argument.
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            std::uint_least32_t line = __builtin_LINE()) noexcept {
        SourceLocation where;
        where.file_ = file;
        where.line_ = line;
        return where;
    }

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }

private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
};

} // namespace orbit
