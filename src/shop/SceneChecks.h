#pragma once
/// Start-up checks of a shop component's scene data, so a scene that forgot a reference says so once on
/// the log instead of leaving a button or a carousel item silently dead.

#include <string>
#include <vector>

namespace orbit {

class Behaviour;

/// The names of the component's registered single reference fields (objects, transforms, components)
/// that are empty, in registration order.
std::vector<std::string> UnsetReferences(Behaviour& component);

/// Logs one warning naming every empty reference field of the component, when there is any.
/// Call it from Start, after the component has found what it looks up by type.
void WarnUnsetReferences(Behaviour& component);

} // namespace orbit
