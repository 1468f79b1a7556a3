#pragma once
/// The floating-point to_chars and from_chars of FloatChars.h for a standard library that lacks them,
/// built on every build so the desktop tests can hold them against the standard library's own.

#include "platform/compat/FloatChars.h"

namespace orbit::fill {

std::to_chars_result FloatToChars(char* first, char* last, float value, FloatForm form);
std::to_chars_result FloatToChars(char* first, char* last, double value, FloatForm form);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

} // namespace orbit::fill
