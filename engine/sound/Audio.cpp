/*
 * Plays sounds through SDL_mixer and tells their owners when they end. start() makes a channel and
 * sends it one of three ways: a silent sound is merely timed, a stream takes the mixer's single
 * music slot, and a decoded chunk takes a mixer channel. update(), called with the current time,
 * finds what has ended, takes it off the list and then runs the callbacks. The audio thread shares
 * nothing with this but the atomic counts in _finished, which are compared with the serial number
 * each playback got at its start.
 */
#include "engine/sound/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/runner/Trace.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"

namespace eng {

namespace {
// Enough to begin with; start() doubles the number when no channel is free, up to kMaxChannels.
constexpr int kInitialChannels = 32;
}

Audio& Audio::shared() {
    static Audio audio;
    return audio;
}

// Calling it again while open does nothing. After a failure _open stays false, and the reason goes
// to `error` or, without one, to stderr.
bool Audio::open(std::string* error) {
    if (_open) return true;
    auto failed = [&](const std::string& why) {
        if (error)
            *error = why;
        else
            std::cerr << "[Audio] " << why << "\n";
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return failed(std::string("no audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, which could replace the library's error text.
        const std::string why = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed(why);
    }
    // Asks what the device really runs at, since byte offsets depend on it: 2 channels of 16 bits
    // make frames of 4 bytes.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    _frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    _bytesPerSecond = frequency * _frameBytes;
    _channels = Mix_AllocateChannels(kInitialChannels);
    // Ends and starts must count from the same zero, and before the hook is set, or serials from
    // start() would not match.
    for (auto& f : _finished) f.store(0);
    _started.fill(0);
    Mix_ChannelFinished(&Audio::channelFinished);
    _open = true;
    return true;
}

// Drops the list even if no device was opened, as silent sounds play without one. Completion
// callbacks are not run.
void Audio::close() {
    for (auto& channel : _playing) channel->_playing = false;
    _playing.clear();
    _silent = false;
    // The next app's clock starts at zero again.
    _now = 0;
    if (!_open) return;
    // Unhooked before the halts, so these no longer reach channelFinished().
    Mix_ChannelFinished(nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& channel : _playing) channel->_playing = false;
    _playing.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    _channels = 0;
}

void Audio::channelFinished(int channel) {
    // Audio thread (or a halting caller): count only; the UI thread looks at the counts.
    if (channel >= 0 && channel < kMaxChannels) shared()._finished[channel].fetch_add(1);
}

bool Audio::streamIsCurrent(const SoundChannel& channel) const {
    // Only the newest stream can be playing; the mixer drops the older one when it starts.
    return channel._streamed && channel._serial == _streamsStarted && _open &&
           !channel._sound->silent() && Mix_PlayingMusic();
}

// Needs a sound with a stream. If the mixer refuses it, the channel is listed all the same with
// _streamed unset, and hasEnded() reports it at the next update.
std::shared_ptr<SoundChannel> Audio::startStream(std::shared_ptr<SoundChannel> channel) {
    Mix_Music* stream = channel->_sound->stream();
    channel->_segment = std::max(0.0, Mix_MusicDuration(stream) - channel->_offset);
    if (Mix_PlayMusic(stream, channel->_loops) == 0) {
        channel->_streamed = true;
        channel->_serial = ++_streamsStarted;
        Mix_VolumeMusic(static_cast<int>(std::lround(channel->_volume * MIX_MAX_VOLUME)));
        // Comes after the start because the mixer seeks in the music that is playing.
        if (channel->_offset > 0) Mix_SetMusicPosition(channel->_offset);
    } else {
        std::cerr << "[Audio] cannot stream " << channel->name() << ": " << Mix_GetError() << "\n";
    }
    _playing.push_back(channel);
    return channel;
}

// Works out how long the sound would have played, and hasEnded() compares that with the clock. A
// silent stream also takes a stream serial, so an older stream stops being the current one.
std::shared_ptr<SoundChannel> Audio::startSilent(std::shared_ptr<SoundChannel> channel) {
    const Sound& sound = *channel->_sound;
    if (sound.streamed()) {
        channel->_streamed = true;
        channel->_serial = ++_streamsStarted;
        channel->_segment = std::max(0.0, sound.length() - channel->_offset);
    } else {
        // Whole frames from the offset on, as the mixer cuts a decoded sound.
        const auto skip = static_cast<int64_t>(channel->_offset * kFrequency);
        channel->_segment =
            static_cast<double>(std::max<int64_t>(0, sound.frames() - skip)) / kFrequency;
    }
    _playing.push_back(channel);
    return channel;
}

// The start time is that of the last update(). Odd arguments are brought into range: a negative
// offset becomes 0, fewer than 1 loop becomes 1, and the volume is held between 0 and 1.
std::shared_ptr<SoundChannel> Audio::start(std::shared_ptr<Sound> sound, double offset, int loops,
                                           float volume) {
    auto channel = std::shared_ptr<SoundChannel>(new SoundChannel());
    channel->_sound = sound;
    channel->_startedAt = _now;
    channel->_offset = std::max(0.0, offset);
    channel->_loops = std::max(1, loops);
    channel->_volume = std::clamp(volume, 0.f, 1.f);
    channel->_playing = true;
    Trace::emit("sound", {{"name", sound->name()},
                          {"offset", channel->_offset},
                          {"loops", channel->_loops},
                          {"volume", channel->_volume}});
    if (sound->silent()) return startSilent(channel);
    if (sound->stream()) return startStream(channel);

    Mix_Chunk* whole = sound->chunk();
    Uint32 skip = static_cast<Uint32>(channel->_offset * _bytesPerSecond);
    // Cuts back to a whole frame: with 4-byte frames, 1003 becomes 1000. Starting inside a frame
    // would mix up the samples of left and right.
    skip -= skip % static_cast<Uint32>(_frameBytes);
    if (whole && skip < whole->alen) {
        Mix_Chunk* chunk = whole;
        if (skip > 0) {
            // The slice points into the whole chunk's memory without copying it, so the sound must
            // outlive it; channel->_sound keeps it alive.
            channel->_slice = Mix_QuickLoad_RAW(whole->abuf + skip, whole->alen - skip);
            chunk = channel->_slice;
        }
        channel->_segment = static_cast<double>(chunk->alen) / _bytesPerSecond;
        // The mixer counts repeats after the first play, so 3 loops are passed as 2.
        int mixerChannel = Mix_PlayChannel(-1, chunk, channel->_loops - 1);
        if (mixerChannel < 0 && _channels < kMaxChannels) {
            _channels = Mix_AllocateChannels(std::min(kMaxChannels, _channels * 2));
            mixerChannel = Mix_PlayChannel(-1, chunk, channel->_loops - 1);
        }
        if (mixerChannel >= 0 && mixerChannel < kMaxChannels) {
            Mix_Volume(mixerChannel,
                       static_cast<int>(std::lround(channel->_volume * MIX_MAX_VOLUME)));
            channel->_channel = mixerChannel;
            // Numbers the plays on this mixer channel. The third play gets 3 and is over once
            // _finished for the channel reaches 3, even if the channel has been reused by then.
            channel->_serial = ++_started[mixerChannel];
        } else if (mixerChannel >= 0) {
            // An index beyond the count arrays could not be followed, so it is halted and the
            // playback ends at the next update.
            Mix_HaltChannel(mixerChannel);
        }
    }
    // A playback that could not start (offset past the end, no free channel) ends next update.
    _playing.push_back(channel);
    return channel;
}

// The order of the tests matters: silent sounds have no mixer state, and a playback that never
// started must be caught before _finished is indexed with -1. By the clock, a segment of 0.5 s
// looped 3 times from 2.0 ends at 3.5; the tiny margin absorbs rounding in the sum.
bool Audio::hasEnded(const SoundChannel& channel) const {
    if (channel._sound->silent())
        return channel._segment <= 0 ||
               _now >= channel._startedAt + channel._segment * channel._loops - 1e-9;
    if (channel._streamed && !_clockDriven) return !streamIsCurrent(channel);
    if (channel._channel < 0 && !channel._streamed) return true;
    if (_clockDriven) return _now >= channel._startedAt + channel._segment * channel._loops - 1e-9;
    return _finished[channel._channel].load() >= channel._serial;
}

// The time is stored even when nothing plays, because start() stamps new channels with it.
void Audio::update(double now) {
    _now = now;
    if (_playing.empty()) return;
    std::vector<std::shared_ptr<SoundChannel>> ended;
    for (auto& channel : _playing)
        if (hasEnded(*channel)) ended.push_back(channel);
    if (ended.empty()) return;
    std::erase_if(_playing, [&](const auto& c) {
        return std::find(ended.begin(), ended.end(), c) != ended.end();
    });
    for (auto& channel : ended) {
        // On the clock, the device may lag behind and still be playing. The count shows whether
        // this playback still holds the mixer channel; without that test a newer sound on it could
        // be cut off.
        if (_clockDriven && channel->_channel >= 0 &&
            _finished[channel->_channel].load() < channel->_serial)
            Mix_HaltChannel(channel->_channel);
        if (_clockDriven && streamIsCurrent(*channel)) Mix_HaltMusic();
        channel->_playing = false;
        Trace::emit("soundEnd", {{"name", channel->name()}});
    }
    // Handlers may start new sounds: they run after the list is settled.
    for (auto& channel : ended) {
        // Called through a copy, so a handler may replace its channel's _onComplete while it runs.
        auto callback = channel->_onComplete;
        if (callback) callback();
    }
}

// Ends one playback without its completion callback; a second call does nothing.
void Audio::stop(SoundChannel& channel) {
    if (!channel._playing) return;
    channel._playing = false;
    if (streamIsCurrent(channel)) Mix_HaltMusic();
    if (channel._channel >= 0 && _finished[channel._channel].load() < channel._serial)
        Mix_HaltChannel(channel._channel);
    Trace::emit("soundStop", {{"name", channel.name()}});
    // Last on purpose: the list may hold the final reference, and `channel` must not be used after
    // it.
    std::erase_if(_playing, [&](const auto& c) { return c.get() == &channel; });
}

// Emits one event for the whole lot, not one per sound, and runs no completion callbacks. Clearing
// the flags lets handles still held elsewhere see that their sound has stopped.
void Audio::stopAll() {
    Trace::emit("soundStopAll");
    if (_open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& channel : _playing) channel->_playing = false;
    _playing.clear();
}

}  // namespace eng
