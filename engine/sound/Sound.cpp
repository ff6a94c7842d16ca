/*
 * Creates sounds from files or memory, measures them and hands them to Audio for playing. The two
 * file loaders first ask whether audio is silent: if so, only the length is read and no device is
 * opened. Otherwise a loader opens the device, takes the load lock and wraps the mixer's chunk or
 * music handle in a Sound, which frees it on destruction.
 */
#include "engine/sound/Sound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <mutex>

#include "engine/sound/Audio.h"
#include "engine/sound/OggLength.h"
#include "engine/sound/SoundChannel.h"

namespace eng {

namespace {

// The mixer's loaders share its lists of decoders: a worker's decode and the UI thread's load
// take turns.
std::mutex& loadLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Sound> failure(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    else
        std::cerr << "[Sound] " << why << "\n";
    return nullptr;
}

std::string label(const std::string& path, const std::string& name) {
    return name.empty() ? std::filesystem::path(path).stem().string() : name;
}

}  // namespace

std::shared_ptr<Sound> Sound::silentFromFile(const std::string& path, std::string name, bool stream,
                                             std::string* error) {
    std::string why;
    auto length = OggLength::ofFile(path, &why);
    if (!length) return failure(error, why);
    // The constructor is private, so make_shared cannot be used here. Two null handles are what
    // make silent() true.
    auto sound = std::shared_ptr<Sound>(new Sound(nullptr, nullptr, std::move(name)));
    // The mixer converts every sound to the device's rate.
    sound->_frames = static_cast<int64_t>(
        std::llround(static_cast<double>(length->frames) * Audio::kFrequency / length->rate));
    // With no music handle to tell by, this flag is what makes streamed() true.
    sound->_silentStream = stream;
    return sound;
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, const std::string& name,
                                       std::string* error) {
    if (Audio::shared().silent()) return silentFromFile(path, label(path, name), false, error);
    std::string why;
    if (!Audio::shared().open(&why)) return failure(error, why);
    std::lock_guard<std::mutex> lock(loadLock());
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return failure(error, "cannot load " + path + ": " + Mix_GetError());
    return std::shared_ptr<Sound>(new Sound(chunk, nullptr, label(path, name)));
}

std::shared_ptr<Sound> Sound::streamFromFile(const std::string& path, const std::string& name,
                                             std::string* error) {
    if (Audio::shared().silent()) return silentFromFile(path, label(path, name), true, error);
    std::string why;
    if (!Audio::shared().open(&why)) return failure(error, why);
    std::lock_guard<std::mutex> lock(loadLock());
    Mix_Music* stream = Mix_LoadMUS(path.c_str());
    if (!stream) return failure(error, "cannot stream " + path + ": " + Mix_GetError());
    return std::shared_ptr<Sound>(new Sound(nullptr, stream, label(path, name)));
}

std::shared_ptr<Sound> Sound::fromMemory(const std::vector<uint8_t>& bytes,
                                         const std::string& name) {
    std::string why;
    if (!Audio::shared().open(&why)) return failure(nullptr, why);
    std::lock_guard<std::mutex> lock(loadLock());
    // The stream reads the caller's bytes in place. They need to last only for this call, because
    // the chunk holds decoded samples of its own and the argument 1 makes the loader close the
    // stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return failure(nullptr, "cannot decode " + name + ": " + Mix_GetError());
    return std::shared_ptr<Sound>(new Sound(chunk, nullptr, name));
}

Sound::~Sound() {
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_stream) Mix_FreeMusic(_stream);
}

// A mixer duration is negative when unknown, so it is raised to 0. A chunk's length is its byte
// count over the device's byte rate: 352800 bytes at 176400 a second last 2 seconds.
double Sound::length() const {
    if (silent()) return static_cast<double>(_frames) / Audio::kFrequency;
    if (_stream) return std::max(0.0, Mix_MusicDuration(_stream));
    const int bps = Audio::shared().bytesPerSecond();
    return bps > 0 && _chunk ? static_cast<double>(_chunk->alen) / bps : 0;
}

// shared_from_this needs a shared_ptr owner, which each factory provides.
std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, float volume) {
    return Audio::shared().start(shared_from_this(), startTime, loops, volume);
}

}  // namespace eng
