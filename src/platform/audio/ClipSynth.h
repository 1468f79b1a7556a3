#pragma once
/// Stand-in sounds made from tones and noise for the clip names the game plays, so every build has
/// real audio data with real lengths before recorded sounds exist: "GrappleWoosh", "Coin", "Crystal",
/// "Damage", "ArrowSwoosh", "GemClaim", "Click", "Purchase", and the quiet music loops "MenuMusic" and
/// "RunMusic", which repeat without a seam. The same name always gives the same samples.

#include "platform/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string_view>

namespace orbit::ClipSynth {

/// The rate the stand-ins are made at, samples per second.
constexpr int kSampleRate = 22050;

/// The names there is a stand-in for.
std::span<const std::string_view> names();
/// The stand-in for a name, or nullptr when there is none.
std::shared_ptr<AudioClip> synthesize(std::string_view name, int sampleRate = kSampleRate);

} // namespace orbit::ClipSynth
