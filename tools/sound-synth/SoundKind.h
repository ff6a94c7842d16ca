#pragma once

#include <optional>
#include <string_view>

namespace synth {

// What a sound is for decides how loud it plays: the player hears every kind at its own level.
enum class SoundKind { Interface, Effect, Ambience, Music };

// Target loudness of a kind in dB (K-weighted, loudest momentary window; see Loudness).
double targetLoudness(SoundKind kind);
std::optional<SoundKind> soundKindNamed(std::string_view name);
const char* soundKindName(SoundKind kind);

}  // namespace synth
