/*
 * Gives the game one pair of float and double conversions, with the implementation chosen at
 * compile time. When the library defines __cpp_lib_to_chars the templates call the standard
 * functions; otherwise they call the fill. The public overloads only forward to them.
 */
#include "platform/compat/FloatChars.h"

#include "platform/compat/FloatCharsFill.h"

namespace orbit {
namespace {

#if defined(__cpp_lib_to_chars)
// Shortest names no chars_format, since naming one would fix the notation; the plain overload
// picks the shorter text, so 100000.0 becomes "1e+05".
template <typename T> std::to_chars_result toChars(char* first, char* last, T value, FloatForm form) {
    return form == FloatForm::Scientific ? std::to_chars(first, last, value, std::chars_format::scientific)
                                         : std::to_chars(first, last, value);
}

template <typename T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
// Keeps the name and signature of the other branch, so the overloads below compile unchanged.
template <typename T> std::to_chars_result toChars(char* first, char* last, T value, FloatForm form) {
    return fill::FloatToChars(first, last, value, form);
}

template <typename T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return fill::FloatFromChars(first, last, value);
}
#endif

} // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value, FloatForm form) {
    return toChars(first, last, value, form);
}

std::to_chars_result FloatToChars(char* first, char* last, double value, FloatForm form) {
    return toChars(first, last, value, form);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return fromChars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return fromChars(first, last, value);
}

} // namespace orbit
