#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

class Sound;

// One playback of a Sound. Its end is noticed on the UI thread (Audio::update) and reported to
// onComplete there; a stopped playback reports nothing.
class SoundChannel {
  public:
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    void stop();
    bool playing() const { return _playing; }
    // Seconds into the sound (start offset included), on the app's clock.
    double position() const;
    float volume() const { return _volume; }
    void setVolume(float volume);
    void onComplete(std::function<void()> callback) { _onComplete = std::move(callback); }
    const std::string& name() const;

  private:
    friend class Audio;
    SoundChannel() = default;

    std::shared_ptr<Sound> _sound;
    Mix_Chunk* _slice = nullptr;  // the part after the start offset; owns no samples
    int _channel = -1;
    bool _streamed = false;  // plays on the mixer's one music stream, not on _channel
    uint64_t _serial = 0;    // this play's number on its mixer channel (or the stream)
    double _startedAt = 0;
    double _offset = 0;
    double _segment = 0;  // seconds of one pass
    int _loops = 1;
    float _volume = 1;
    bool _playing = false;
    std::function<void()> _onComplete;
};

}  // namespace eng
