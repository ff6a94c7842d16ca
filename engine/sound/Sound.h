#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SoundChannel;

// Decoded sound data (WAV, OGG) ready to be mixed, or a streamed file (music: decoded as it plays,
// one at a time; a new stream replaces the one playing). Loading opens the audio device if needed.
// While the audio is silent (headless) a file is not decoded: only its length is read.
class Sound : public std::enable_shared_from_this<Sound> {
  public:
    // nullptr when the file cannot be read or no audio device opens: the reason goes to `error`,
    // or to standard error without one.
    static std::shared_ptr<Sound> fromFile(const std::string& path, const std::string& name = "",
                                           std::string* error = nullptr);
    static std::shared_ptr<Sound> streamFromFile(const std::string& path,
                                                 const std::string& name = "",
                                                 std::string* error = nullptr);
    static std::shared_ptr<Sound> fromMemory(const std::vector<uint8_t>& bytes,
                                             const std::string& name);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Name in traces (the file's stem unless given).
    const std::string& name() const { return _name; }
    // Seconds.
    double length() const;

    // Plays `loops` times in a row (0 counts as 1) from `startTime` seconds at `volume` (0..1).
    // The handle ends by itself; keeping it is optional.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 1, float volume = 1);

    Mix_Chunk* chunk() const { return _chunk; }
    Mix_Music* stream() const { return _stream; }
    // Neither decoded nor streamed: plays on the clock alone for its length.
    bool silent() const { return !_chunk && !_stream; }
    bool streamed() const { return _stream || _silentStream; }
    // Sample frames at the device's rate (silent sounds).
    int64_t frames() const { return _frames; }

  private:
    Sound(Mix_Chunk* chunk, Mix_Music* stream, std::string name)
        : _chunk(chunk), _stream(stream), _name(std::move(name)) {}
    static std::shared_ptr<Sound> silentFromFile(const std::string& path, std::string name,
                                                 bool stream, std::string* error);
    Mix_Chunk* _chunk;
    Mix_Music* _stream;
    std::string _name;
    int64_t _frames = 0;
    bool _silentStream = false;
};

}  // namespace eng
