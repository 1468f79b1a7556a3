/*
 * Resolves clip names to shared clips and lets reflected fields hold a clip by name. Reading a
 * field goes through readClip to AudioClipLibrary::find, which looks in the map first, then asks
 * ClipSynth and keeps what it gets. Later look-ups of that name therefore share one clip. Writing
 * goes the other way and stores the clip's own name.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/Assert.h"
#include "platform/audio/ClipSynth.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

std::string readClip(void* field, const nlohmann::json& value, ReferenceResolver& resolver) {
    auto& clip = *static_cast<std::shared_ptr<AudioClip>*>(field);
    if (value.is_null()) {
        clip.reset();
        return {};
    }
    if (!value.is_string()) {
        return "must be an audio clip name (a text) or null";
    }
    const auto name = value.get<std::string>();
    AudioClipLibrary* library = resolver.engine().findSystem<AudioClipLibrary>();
    // A missing library and an unknown name end in the same error, and the field keeps its old
    // clip.
    std::shared_ptr<AudioClip> found = library != nullptr ? library->find(name) : nullptr;
    if (found == nullptr) {
        return "unknown audio clip '" + name + "'";
    }
    clip = std::move(found);
    return {};
}

void writeClip(const void* field, nlohmann::json& out) {
    const auto& clip = *static_cast<const std::shared_ptr<AudioClip>*>(field);
    out = clip != nullptr ? nlohmann::json(clip->name()) : nlohmann::json(nullptr);
}

void copyClip(void* field, const void* source) {
    *static_cast<std::shared_ptr<AudioClip>*>(field) =
        *static_cast<const std::shared_ptr<AudioClip>*>(source);
}

} // namespace

const CustomCodec& FieldCodec<std::shared_ptr<AudioClip>>::codec() {
    // A function-local static, built on first use, so the reference handed out stays valid
    // afterwards.
    static const CustomCodec codec{"audio clip", &readClip, &writeClip, &copyClip};
    return codec;
}

AudioClipLibrary& AudioClipLibrary::of(Engine& engine) {
    AudioClipLibrary* library = engine.findSystem<AudioClipLibrary>();
    ORBIT_ASSERT(library != nullptr, "the engine has no AudioClipLibrary");
    return *library;
}

bool AudioClipLibrary::registerClip(std::string name, std::shared_ptr<AudioClip> clip) {
    if (name.empty() || clip == nullptr) {
        return false;
    }
    clips_.insert_or_assign(std::move(name), std::move(clip));
    return true;
}

std::shared_ptr<AudioClip> AudioClipLibrary::find(std::string_view name) {
    if (const auto found = clips_.find(name); found != clips_.end()) {
        return found->second;
    }
    std::shared_ptr<AudioClip> standIn = ClipSynth::synthesize(name);
    if (standIn != nullptr) {
        clips_.emplace(std::string(name), standIn);
    }
    return standIn;
}

bool AudioClipLibrary::contains(std::string_view name) const {
    // Checks names alone, so asking makes no clip and leaves the map as it was.
    const auto standIns = ClipSynth::names();
    return clips_.find(name) != clips_.end() ||
           std::find(standIns.begin(), standIns.end(), name) != standIns.end();
}

} // namespace orbit
