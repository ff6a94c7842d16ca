/*
 * Handle side of a playback: stopping goes through Audio, while position is computed from the app
 * clock rather than asked of the mixer.
 */
#include "engine/sound/SoundChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/sound/Audio.h"
#include "engine/sound/Sound.h"

namespace eng {

SoundChannel::~SoundChannel() {
    // Runs before _sound is released, so the samples the slice points to still exist.
    if (_slice) Mix_FreeChunk(_slice);
}

void SoundChannel::stop() {
    Audio::shared().stop(*this);
}

double SoundChannel::position() const {
    const double elapsed = std::max(0.0, Audio::shared().now() - _startedAt);
    if (_segment <= 0) return _offset;
    if (!_playing || elapsed >= _segment * _loops) return _offset + _segment;
    // With offset 1, passes of 2 s and 3 loops, 5 s elapsed gives 2.
    return _offset + std::fmod(elapsed, _segment);
}

void SoundChannel::setVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    if (_playing && _streamed && Audio::shared().streamIsCurrent(*this))
        Mix_VolumeMusic(static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
    else if (_playing && _channel >= 0)
        Mix_Volume(_channel, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

const std::string& SoundChannel::name() const {
    return _sound->name();
}

}  // namespace eng
