/*
 * Plays vibration pulses on a motor that is opened lazily. Haptic::pulse() drops the request when
 * disabled, otherwise traces it, opens the default motor if none was tried yet, and passes the
 * pulse on. A motor given to setMotor() takes the default's place.
 */
#include "engine/services/Haptic.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"

namespace eng {

namespace {

// SDL's haptic device (a phone's vibrator is device 0 there), else the first game pad that can
// rumble. Opened on the first pulse: a desktop that has neither costs nothing before.
class SdlMotor : public Haptic::Motor {
  public:
    static std::unique_ptr<SdlMotor> open() {
        // Returns null when neither kind of device can rumble. A device that opens but cannot
        // rumble is closed again before the next one is tried.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        auto motor = std::make_unique<SdlMotor>();
        if (SDL_NumHaptics() > 0) {
            SDL_Haptic* device = SDL_HapticOpen(0);
            if (device && SDL_HapticRumbleInit(device) == 0) {
                motor->_device = device;
                return motor;
            }
            if (device) SDL_HapticClose(device);
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* pad = SDL_GameControllerOpen(i);
            if (pad && SDL_GameControllerHasRumble(pad)) {
                motor->_pad = pad;
                return motor;
            }
            if (pad) SDL_GameControllerClose(pad);
        }
        // Balances the init above; the motor holds no device at this point, so its destructor has
        // nothing to close.
        SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }

    // The process may end after SDL has shut its subsystems down.
    ~SdlMotor() override {
        if (_device && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_HapticClose(_device);
        if (_pad && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(_pad);
    }

    void pulse(double seconds, float strength) override {
        // At least 1 ms, so a very short pulse is not cut to zero; 0.05 s gives 50.
        auto ms = static_cast<Uint32>(std::max(1.0, seconds * 1000));
        if (_device) SDL_HapticRumblePlay(_device, strength, ms);
        if (_pad) {
            // Clamped first, since a strength above 1 would not fit 16 bits; 0.5 gives 32767.
            auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
            SDL_GameControllerRumble(_pad, level, level, ms);
        }
    }

  private:
    SDL_Haptic* _device = nullptr;
    SDL_GameController* _pad = nullptr;
};

}  // namespace

Haptic& Haptic::shared() {
    static Haptic haptic;
    return haptic;
}

Haptic::Haptic() = default;
Haptic::~Haptic() = default;

void Haptic::setMotor(std::unique_ptr<Motor> motor) {
    _motor = std::move(motor);
    // Keeps pulse() from replacing this motor with the default; passing null therefore turns the
    // motor off while pulses are still traced.
    _triedDefault = true;
}

void Haptic::pulse(const std::string& reason, double seconds, float strength) {
    if (!_enabled) return;
    Trace::emit("haptic", {{"reason", reason}, {"seconds", seconds}, {"strength", strength}});
    // Tried once, even if it finds nothing, so later pulses do not search the devices again. A
    // headless run leaves the flag unset and opens nothing.
    if (!_triedDefault && !Runtime::shared().headless()) {
        _triedDefault = true;
        _motor = SdlMotor::open();
    }
    if (_motor) _motor->pulse(seconds, strength);
}

}  // namespace eng
