#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Sound;
class SoundChannel;

// The mixer (SDL2_mixer): opened on first use, 32 channels and more on demand. The audio thread
// only counts finished channels; Audio::update, called once a frame on the UI thread, reports
// ends. Clock-driven (headless) runs end playbacks by the virtual clock, so traces repeat exactly.
class Audio {
  public:
    static Audio& shared();
    static constexpr int kFrequency = 44100;

    // Idempotent; false when no device can be opened, with the reason in `error` (or on
    // standard error without one).
    bool open(std::string* error = nullptr);
    // Ends every playback; the next app starts with the clock at zero and the audio audible.
    void close();
    bool isOpen() const { return _open; }

    // Silent (headless) runs open no device and decode nothing: sounds keep their lengths and
    // play on the clock alone, with the same trace.
    void setSilent(bool silent) { _silent = silent; }
    bool silent() const { return _silent; }
    void setClockDriven(bool clockDriven) { _clockDriven = clockDriven; }
    bool clockDriven() const { return _clockDriven; }
    // The app clock (seconds) as of the last update.
    double now() const { return _now; }
    void update(double now);

    void stopAll();
    int channelCount() const { return _channels; }
    int playingCount() const { return static_cast<int>(_playing.size()); }

    // Bytes of device-format audio per second (0 when closed).
    int bytesPerSecond() const { return _bytesPerSecond; }
    int frameBytes() const { return _frameBytes; }

  private:
    friend class Sound;
    friend class SoundChannel;
    std::shared_ptr<SoundChannel> startStream(std::shared_ptr<SoundChannel> channel);
    std::shared_ptr<SoundChannel> startSilent(std::shared_ptr<SoundChannel> channel);
    // The playback still owns the music stream (not replaced, not finished).
    bool streamIsCurrent(const SoundChannel& channel) const;
    Audio() = default;
    std::shared_ptr<SoundChannel> start(std::shared_ptr<Sound> sound, double offset, int loops,
                                        float volume);
    void stop(SoundChannel& channel);
    bool hasEnded(const SoundChannel& channel) const;
    static void channelFinished(int channel);

    static constexpr int kMaxChannels = 256;
    bool _open = false;
    bool _silent = false;
    bool _clockDriven = false;
    double _now = 0;
    int _channels = 0;
    int _bytesPerSecond = 0;
    int _frameBytes = 4;
    std::array<std::atomic<uint64_t>, kMaxChannels> _finished{};  // written on the audio thread
    std::array<uint64_t, kMaxChannels> _started{};
    uint64_t _streamsStarted = 0;
    std::vector<std::shared_ptr<SoundChannel>> _playing;
};

}  // namespace eng
