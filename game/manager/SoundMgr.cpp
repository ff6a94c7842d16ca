/*
 * Looks up sounds by asset name at init and loads each one when it is first played. The play
 * methods check the switch and the id, then go through start, which takes a sound decoded ahead or
 * loads it, and keeps it for later plays. Music ids are remembered apart from their channels,
 * which lets setVolume drop the channels and later start the same tracks again. init has to run
 * before sounds are played by id, since the id lists are empty until then.
 */
#include "game/manager/SoundMgr.h"

#include <iostream>
#include <stdexcept>

#include "engine/platform/WorkerThreads.h"
#include "engine/runner/Trace.h"
#include "engine/services/Haptic.h"
#include "engine/sound/Audio.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundChannel.h"
#include "game/AssetNotFound.h"
#include "game/Assets.h"

namespace lumo {

namespace {

// The effects looked up at init. A class that is not listed here can still be played; playSound
// looks it up on first use.
const char* const kEffectClasses[] = {
    SoundMgr::SOUND_CLICK,
    SoundMgr::SOUND_booook,
    SoundMgr::SOUND_CHANGE,
    SoundMgr::SOUND_DOMA_KNIFE,
    SoundMgr::SOUND_ppok_LOW,
    SoundMgr::SOUND_WATER_POUR,
    SoundMgr::SOUND_WATER_POUR_LOW,
    SoundMgr::SOUND_HOOK_IN,
    SoundMgr::SOUND_HOOK_OUT,
    SoundMgr::SOUND_doo_dook,
    SoundMgr::SOUND_FRYPAN_OIL,
    SoundMgr::SOUND_EGG_BREAK,
    SoundMgr::SOUND_CAP_OPEN_HIGH,
    SoundMgr::SOUND_CAP_OPEN_LOW,
    SoundMgr::SOUND_ddi_ri_ring,
    SoundMgr::SOUND_WATER_DROP,
    SoundMgr::SOUND_WATER_IN,
    SoundMgr::SOUND_ppok_HIGH,
    SoundMgr::SOUND_KECHUP_SOURCE,
    SoundMgr::SOUND_DISH_CHANGE,
    SoundMgr::SOUND_DISH_ON,
    SoundMgr::SOUND_NOODLE_MACHINE,
    SoundMgr::SOUND_di_ri_ri_ri_ring,
    SoundMgr::SOUND_EAT_COOKIE1,
    SoundMgr::SOUND_EAT_COOKIE2,
    SoundMgr::SOUND_EAT_COOKIE3,
    SoundMgr::SOUND_EAT_NOODLE,
    SoundMgr::SOUND_POWDER_DROP,
    SoundMgr::SOUND_SOURCE_QUICK_DROP,
    SoundMgr::SOUND_LIGHT_ON,
    SoundMgr::SOUND_dding_dding,
};

}  // namespace

SoundMgr::SoundMgr() = default;

// What still plays stops before the sounds it plays are freed.
SoundMgr::~SoundMgr() {
    eng::Audio::shared().stopAll();
}

// A failed lookup still returns an entry, with an empty path, so the lists keep their positions
// and ids stay right. start returns null for such an entry.
SoundMgr::LazySound SoundMgr::find(const std::string& name, bool streamed) {
    LazySound found;
    found.name = name;
    found.streamed = streamed;
    try {
        auto obj = Assets::create(name);
        if (auto* path = std::get_if<std::string>(&obj)) found.path = *path;
    } catch (const AssetNotFound& e) {
        Assets::reportMissing(e.what());
    }
    return found;
}

void SoundMgr::init() {
    _masterVolume = 1;
    _volume = 1;
    eng::Haptic::shared().setEnabled(true);
    _playingMusic.clear();
    _csounds.clear();
    // The bound is inclusive: C_CLEAR1 is 12, so csound0 to csound12 are looked up and each id
    // equals its position.
    for (int i = 0; i <= C_CLEAR1; ++i) _csounds.push_back(find("csound" + std::to_string(i)));
    _msounds = {find("msound0")};
    // The long tracks stream from their files instead of sitting decoded in memory.
    _music = {find("music0", true), find("music1", true)};
    _effectClasses.clear();
    _effectSounds.clear();
    // The two effect lists run in parallel: a class and its sound share one index, so both must
    // grow together.
    for (const char* cls : kEffectClasses) {
        _effectClasses.emplace_back(cls);
        _effectSounds.push_back(find(cls));
    }
}

void SoundMgr::decodeAhead() {
    // Before init the list is empty, and there is nothing to decode.
    if (_msounds.size() <= INTRO_BGM) return;
    LazySound& jingle = _msounds[INTRO_BGM];
    // Nothing is started twice: a loaded jingle, one already decoding or one without a file is
    // left alone.
    if (jingle.sound || jingle.decoding.valid() || jingle.path.empty()) return;
    // Without threads it decodes when first played.
    if (!eng::WorkerThreads::available()) return;
    // The worker only decodes: the device opens here, on the UI thread.
    if (!eng::Audio::shared().open()) return;
    // A failure here is the UI thread's to report, when it loads the jingle again.
    jingle.decoding = std::async(std::launch::async, [path = jingle.path, name = jingle.name] {
                          std::string ignored;
                          return eng::Sound::fromFile(path, name, &ignored);
                      }).share();
}

// Waits without taking the results; start still collects them at the first play.
void SoundMgr::finishDecoding() {
    for (auto& lazy : _msounds)
        if (lazy.decoding.valid()) lazy.decoding.wait();
}

std::shared_ptr<eng::SoundChannel> SoundMgr::start(LazySound& lazy, double startMs, int loops,
                                                   double volume) {
    if (!lazy.sound && lazy.decoding.valid()) {
        // The worker's sound, or nothing when it failed: then it loads here, as any other.
        lazy.sound = lazy.decoding.get();
        // Clearing the future means a failed decode is not asked again; the next play goes
        // straight to loading.
        lazy.decoding = {};
    }
    if (!lazy.sound && !lazy.path.empty()) {
        std::string why;
        lazy.sound = lazy.streamed ? eng::Sound::streamFromFile(lazy.path, lazy.name, &why)
                                   : eng::Sound::fromFile(lazy.path, lazy.name, &why);
        // The flag limits the report to one per entry, while the load itself is tried at each
        // play.
        if (!lazy.sound && !lazy.failureReported) {
            lazy.failureReported = true;
            std::cerr << "[SoundMgr] " << lazy.name
                      << " cannot play (tried again when next played): " << why << "\n";
            eng::Trace::emit("soundFailed", {{"name", lazy.name}, {"reason", why}});
        }
    }
    if (!lazy.sound) return nullptr;
    // Callers count in milliseconds and the engine in seconds: 1500 becomes 1.5.
    return lazy.sound->play(startMs / 1000.0, loops, static_cast<float>(volume));
}

std::shared_ptr<eng::SoundChannel> SoundMgr::playSound(const std::string& cls, int loops,
                                                       double startTime) {
    size_t index = 0;
    while (index < _effectClasses.size() && _effectClasses[index] != cls) ++index;
    // An unknown class is added even while the switch is off, so its lookup happens once and index
    // then points at the new entry.
    if (index == _effectClasses.size()) {
        _effectClasses.push_back(cls);
        _effectSounds.push_back(find(cls));
    }
    // setVolume stores only 0 or 1, so anything but 1 means off.
    if (_volume != 1) return nullptr;
    return start(_effectSounds[index], startTime, loops, 1);
}

void SoundMgr::playCSound(int id, int loops, double startTime) {
    // An id outside the list is ignored silently, as in playMSound and playMusic.
    if (_volume != 1 || id < 0 || id >= static_cast<int>(_csounds.size())) return;
    start(_csounds[id], startTime, loops, 1);
}

void SoundMgr::playMSound(int id, int loops) {
    if (_volume != 1 || id < 0 || id >= static_cast<int>(_msounds.size())) return;
    start(_msounds[id], 0, loops, 1);
}

void SoundMgr::playMusic(int id, int loops) {
    if (id < 0 || id >= static_cast<int>(_music.size())) return;
    // Recorded before the switch is checked, so music asked for while off starts when setVolume
    // turns sound on.
    _playingMusic.push_back(id);
    // At master volume 0 the music would play unheard; it starts for real when the switch is on.
    if (_masterVolume > 0) _musicChannels.push_back(start(_music[id], 0, loops, _masterVolume));
}

// Works as a switch, not a level: 1 is on and any other value, such as 0.5, is off.
void SoundMgr::setVolume(double value) {
    // The vibration is part of the feedback the switch silences.
    eng::Haptic::shared().setEnabled(value == 1);
    if (value == 1) {
        _volume = 1;
        _masterVolume = 1;
        // Restart from the beginning; a copy still playing would otherwise double the music.
        for (auto& ch : _musicChannels)
            if (ch) ch->stop();
        _musicChannels.clear();
        // Each remembered track restarts with 99999 loops, whatever count playMusic was given.
        for (int id : _playingMusic) _musicChannels.push_back(start(_music[id], 0, 99999, 1));
    } else {
        _volume = 0;
        _masterVolume = 0;
        // The channels go but the remembered ids stay, unlike in stopAll, which forgets both.
        _musicChannels.clear();
        eng::Audio::shared().stopAll();
    }
}

void SoundMgr::stopAll() {
    eng::Audio::shared().stopAll();
    _musicChannels.clear();
    _playingMusic.clear();
}

void SoundMgr::pauseSound() {
    // Remembers the switch, so a game that was already silent stays silent after continueSound.
    // Calls must pair up: a second pause in a row would remember 0.
    _pauseVolume = _volume;
    setVolume(0);
}

void SoundMgr::continueSound() {
    // If sound was on, this goes through the restart in setVolume, so music begins again from its
    // start.
    setVolume(_pauseVolume);
}

}  // namespace lumo
