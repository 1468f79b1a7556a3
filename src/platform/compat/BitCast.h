#pragma once
/// std::bit_cast where the standard library has it; otherwise the same through the compiler's own
/// builtin, which libc++ 13 (the browser build's) lacks a wrapper for.

#include <bit>
#include <type_traits>

namespace orbit {

/// The bits of `from` read as a `To` of the same size.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace orbit
