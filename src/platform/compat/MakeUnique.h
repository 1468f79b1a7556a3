#pragma once
/// std::make_unique_for_overwrite for arrays, where the standard library has it; otherwise the same
/// default-initialised array (libc++ 13, the browser build's, lacks it).

#include <cstddef>
#include <memory>
#include <type_traits>

namespace orbit {

/// An array of `count` default-initialised `T`: trivial types are left unset, for the caller to fill.
template <typename Array>
requires std::is_unbounded_array_v<Array> std::unique_ptr<Array> MakeUniqueForOverwrite(std::size_t count) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<Array>(count);
#else
    return std::unique_ptr<Array>(new std::remove_extent_t<Array>[count]);
#endif
}

} // namespace orbit
