#pragma once
/// The sounds of an engine by name, which scene files and code refer to ("clip": "Coin"). A name
/// registered with registerClip wins; otherwise the library falls back to the synthesised stand-in
/// of that name (ClipSynth), made on first use and kept. The desktop game registers its own clips at
/// start-up, before the first scene loads, since sources take their clip when the scene is read.

#include "platform/audio/AudioClip.h"
#include "platform/scene/EngineSystem.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orbit {

class Engine;

class AudioClipLibrary : public EngineSystem {
public:
    /// The engine's library (one of the standard systems).
    static AudioClipLibrary& of(Engine& engine);

    /// Adds or replaces a clip under a name; sources already holding the old clip keep it. An empty name
    /// or no clip is refused (false).
    bool registerClip(std::string name, std::shared_ptr<AudioClip> clip);
    /// The clip for a name, or nullptr when there is neither a registered clip nor a stand-in.
    std::shared_ptr<AudioClip> find(std::string_view name);
    /// True when find would give a clip.
    bool contains(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

} // namespace orbit
