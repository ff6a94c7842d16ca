#pragma once

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SoundChannel;

// Decoded sound data (WAV, OGG) ready to be mixed, or a streamed file (music: decoded as it plays,
// one at a time; a new stream replaces the one playing). Loading opens the audio device if needed.
class Sound : public std::enable_shared_from_this<Sound> {
  public:
    // nullptr (and a logged reason) when the file cannot be read or no audio device opens.
    static std::shared_ptr<Sound> fromFile(const std::string& path, const std::string& name = "");
    static std::shared_ptr<Sound> streamFromFile(const std::string& path,
                                                 const std::string& name = "");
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

  private:
    Sound(Mix_Chunk* chunk, Mix_Music* stream, std::string name)
        : _chunk(chunk), _stream(stream), _name(std::move(name)) {}
    Mix_Chunk* _chunk;
    Mix_Music* _stream;
    std::string _name;
};

}  // namespace eng
