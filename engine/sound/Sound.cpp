/*
 * Loads sounds from files or memory and owns the mixer's data until destruction. A Sound holds
 * either a decoded chunk or a music stream, and that choice decides how length() measures it and
 * which path Audio::start takes. The device is opened before loading because chunks are converted
 * to its format.
 */
#include "engine/sound/Sound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "engine/sound/Audio.h"
#include "engine/sound/SoundChannel.h"

namespace eng {

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, const std::string& name) {
    if (!Audio::shared().open()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        std::cerr << "[Sound] cannot load " << path << ": " << Mix_GetError() << "\n";
        return nullptr;
    }
    std::string label = name.empty() ? std::filesystem::path(path).stem().string() : name;
    return std::shared_ptr<Sound>(new Sound(chunk, nullptr, std::move(label)));
}

std::shared_ptr<Sound> Sound::streamFromFile(const std::string& path, const std::string& name) {
    if (!Audio::shared().open()) return nullptr;
    Mix_Music* stream = Mix_LoadMUS(path.c_str());
    if (!stream) {
        std::cerr << "[Sound] cannot stream " << path << ": " << Mix_GetError() << "\n";
        return nullptr;
    }
    std::string label = name.empty() ? std::filesystem::path(path).stem().string() : name;
    return std::shared_ptr<Sound>(new Sound(nullptr, stream, std::move(label)));
}

std::shared_ptr<Sound> Sound::fromMemory(const std::vector<uint8_t>& bytes,
                                         const std::string& name) {
    if (!Audio::shared().open()) return nullptr;
    // The bytes are not copied, but they need to last only until the load below has decoded them;
    // the 1 there makes the loader free rw, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        std::cerr << "[Sound] cannot decode " << name << ": " << Mix_GetError() << "\n";
        return nullptr;
    }
    return std::shared_ptr<Sound>(new Sound(chunk, nullptr, name));
}

Sound::~Sound() {
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_stream) Mix_FreeMusic(_stream);
}

double Sound::length() const {
    if (_stream) return std::max(0.0, Mix_MusicDuration(_stream));
    const int bps = Audio::shared().bytesPerSecond();
    // Chunk bytes are in device format: 88200 bytes at 176400 a second last 0.5 s.
    return bps > 0 && _chunk ? static_cast<double>(_chunk->alen) / bps : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, float volume) {
    // The channel shares ownership, so the sound survives the caller dropping it mid-play.
    return Audio::shared().start(shared_from_this(), startTime, loops, volume);
}

}  // namespace eng
