#pragma once
/// The outline modes shared by both outline classes (each names it `Mode`). Each mode fixes the depth
/// tests of the mask and fill passes and whether the fill is pushed out into an outline:
///
///   value  name                   mask _ZTest  fill _ZTest  fill _OutlineWidth
///   0      OutlineAll             8 always     8 always     outlineWidth
///   1      OutlineVisible         8 always     4 lequal     outlineWidth
///   2      OutlineHidden          8 always     5 greater    outlineWidth
///   3      OutlineAndSilhouette   4 lequal     8 always     outlineWidth
///   4      SilhouetteOnly         4 lequal     5 greater    0
///
/// Scene files give a mode by name or by its number; a number outside 0..4 is kept as it is and makes
/// the component write only the outline colour.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbit {

enum class OutlineMode : std::int32_t {
    OutlineAll = 0,
    OutlineVisible = 1,
    OutlineHidden = 2,
    OutlineAndSilhouette = 3,
    SilhouetteOnly = 4,
};

/// The three material values a mode sets.
struct OutlineModeValues {
    float maskZTest = 0;   ///< depth comparison code of the mask pass
    float fillZTest = 0;   ///< depth comparison code of the fill pass
    bool usesWidth = true; ///< false: the fill is not pushed out (width 0)
};

/// The values of a mode, or nothing for a value outside 0..4.
std::optional<OutlineModeValues> outlineModeValues(OutlineMode mode);
/// The mode's name, or an empty view for a value outside 0..4.
std::string_view outlineModeName(OutlineMode mode);

template <typename T> struct FieldCodec;
struct CustomCodec;
template <> struct FieldCodec<OutlineMode> { static const CustomCodec& codec(); };

} // namespace orbit
