#pragma once
/// The stored smooth normals of one mesh, one per vertex (both outline classes name it `ListVector3`).
/// Scene files write it as { "data": [[x, y, z], ...] }.

#include "platform/Vector3.h"

#include <vector>

namespace orbit {

struct ListVector3 {
    std::vector<Vector3> data; ///< one vector per vertex of the mesh it belongs to
};

template <typename T> struct FieldCodec;
struct CustomCodec;
template <> struct FieldCodec<ListVector3> { static const CustomCodec& codec(); };

} // namespace orbit
