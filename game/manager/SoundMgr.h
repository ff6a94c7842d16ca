#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/util/Singleton.h"

namespace eng {
class Sound;
class SoundChannel;
}  // namespace eng

namespace lumo {

// Every sound of the game and the one sound switch. Music follows the switch through the list of
// music started since the last stopAll: off stops everything but keeps the list, on restarts each.
class SoundMgr : public Singleton<SoundMgr> {
  public:
    static constexpr int C_POP_OPEN = 0;
    static constexpr int C_CLICK = 1;
    static constexpr int C_WARN = 2;
    static constexpr int C_START = 3;
    static constexpr int C_OVER0 = 4;
    static constexpr int C_OVER1 = 5;
    static constexpr int C_LUMO_LAUGH = 6;
    static constexpr int C_LUMO_CRY = 7;
    static constexpr int C_RANK = 8;
    static constexpr int C_LEVELUP0 = 9;
    static constexpr int C_LEVELUP1 = 10;
    static constexpr int C_CLEAR0 = 11;
    static constexpr int C_CLEAR1 = 12;
    static constexpr int INTRO_BGM = 0;
    static constexpr int BGM0 = 0;

    // Effect sound classes, by their asset names.
    static constexpr const char* SOUND_CLICK = "SOUND_CLICK";
    static constexpr const char* SOUND_booook = "SOUND_booook";
    static constexpr const char* SOUND_CHANGE = "SOUND_CHANGE";
    static constexpr const char* SOUND_DOMA_KNIFE = "SOUND_DOMA_KNIFE";
    static constexpr const char* SOUND_ppok_LOW = "SOUND_ppok_LOW";
    static constexpr const char* SOUND_WATER_POUR = "SOUND_WATER_POUR";
    static constexpr const char* SOUND_WATER_POUR_LOW = "SOUND_WATER_POUR_LOW";
    static constexpr const char* SOUND_HOOK_IN = "SOUND_HOOK_IN";
    static constexpr const char* SOUND_HOOK_OUT = "SOUND_HOOK_OUT";
    static constexpr const char* SOUND_doo_dook = "SOUND_doo_dook";
    static constexpr const char* SOUND_FRYPAN_OIL = "SOUND_FRYPAN_OIL";
    static constexpr const char* SOUND_EGG_BREAK = "SOUND_EGG_BREAK";
    static constexpr const char* SOUND_CAP_OPEN_HIGH = "SOUND_CAP_OPEN_HIGH";
    static constexpr const char* SOUND_CAP_OPEN_LOW = "SOUND_CAP_OPEN_LOW";
    static constexpr const char* SOUND_ddi_ri_ring = "SOUND_ddi_ri_ring";
    static constexpr const char* SOUND_WATER_DROP = "SOUND_WATER_DROP";
    static constexpr const char* SOUND_WATER_IN = "SOUND_WATER_IN";
    static constexpr const char* SOUND_ppok_HIGH = "SOUND_ppok_HIGH";
    static constexpr const char* SOUND_KECHUP_SOURCE = "SOUND_KECHUP_SOURCE";
    static constexpr const char* SOUND_DISH_CHANGE = "SOUND_DISH_CHANGE";
    static constexpr const char* SOUND_DISH_ON = "SOUND_DISH_ON";
    static constexpr const char* SOUND_NOODLE_MACHINE = "SOUND_NOODLE_MACHINE";
    static constexpr const char* SOUND_di_ri_ri_ri_ring = "SOUND_di_ri_ri_ri_ring";
    static constexpr const char* SOUND_EAT_COOKIE1 = "SOUND_EAT_COOKIE1";
    static constexpr const char* SOUND_EAT_COOKIE2 = "SOUND_EAT_COOKIE2";
    static constexpr const char* SOUND_EAT_COOKIE3 = "SOUND_EAT_COOKIE3";
    static constexpr const char* SOUND_EAT_NOODLE = "SOUND_EAT_NOODLE";
    static constexpr const char* SOUND_POWDER_DROP = "SOUND_POWDER_DROP";
    static constexpr const char* SOUND_SOURCE_QUICK_DROP = "SOUND_SOURCE_QUICK_DROP";
    static constexpr const char* SOUND_LIGHT_ON = "SOUND_LIGHT_ON";
    static constexpr const char* SOUND_dding_dding = "SOUND_dding_dding";

    using Singleton<SoundMgr>::getInstance;
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    SoundMgr();
    ~SoundMgr();

    void init();
    // Decodes the title's jingle on a worker thread now, so that the title's first frame does
    // not; its first play takes the worker's sound, waiting for it if need be.
    void decodeAhead();
    // Waits for the decodes decodeAhead started (before the audio closes).
    void finishDecoding();
    // Playback, or nullptr while the switch is off. startTime in milliseconds.
    std::shared_ptr<eng::SoundChannel> playSound(const std::string& cls, int loops = 1,
                                                 double startTime = 0);
    void playCSound(int id, int loops = 1, double startTime = 0);
    void playMSound(int id, int loops = 1);
    void playMusic(int id, int loops = 99999);
    double volume() const { return _volume; }
    void setVolume(double value);
    void stopAll();
    void pauseSound();
    void continueSound();

    int effectCount() const { return static_cast<int>(_effectClasses.size()); }
    const std::vector<std::string>& effectClasses() const { return _effectClasses; }
    size_t playingMusicCount() const { return _playingMusic.size(); }

  private:
    // A sound looked up at init (a missing file is reported then) and decoded, or its stream
    // opened, when first played, so that the start does not wait for every decoder. One that
    // fails is reported once and loaded again at its next play.
    struct LazySound {
        std::string name, path;
        bool streamed = false;
        bool failureReported = false;
        std::shared_ptr<eng::Sound> sound;
        std::shared_future<std::shared_ptr<eng::Sound>> decoding;  // from decodeAhead
    };
    static LazySound find(const std::string& name, bool streamed = false);
    std::shared_ptr<eng::SoundChannel> start(LazySound& sound, double startMs, int loops,
                                             double volume);

    double _volume = 1;
    double _masterVolume = 1;
    double _pauseVolume = 1;
    std::vector<LazySound> _csounds, _msounds, _music;
    std::vector<int> _playingMusic;  // music ids in start order, repeats included
    std::vector<std::string> _effectClasses;
    std::vector<LazySound> _effectSounds;
    std::vector<std::shared_ptr<eng::SoundChannel>> _musicChannels;
};

}  // namespace lumo
