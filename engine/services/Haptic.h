#pragma once

#include <memory>
#include <string>

namespace eng {

// A short vibration where the device has a motor for one. Every pulse asked for while enabled is
// traced ("haptic"), motor or not, so headless runs show what a phone would feel. The motor is the
// platform's: SDL's haptic device or a game pad's rumble by default (nothing on a desktop with
// neither, and never opened headless); another form, such as a browser's vibrate call, replaces
// it with setMotor.
class Haptic {
  public:
    class Motor {
      public:
        virtual ~Motor() = default;
        // strength in [0, 1]; a motor that cannot vary it runs at full.
        virtual void pulse(double seconds, float strength) = 0;
    };

    static Haptic& shared();
    Haptic();
    ~Haptic();

    void setMotor(std::unique_ptr<Motor> motor);
    // Off: pulses are neither felt nor traced.
    void setEnabled(bool on) { _enabled = on; }
    bool enabled() const { return _enabled; }

    // reason names what was felt ("cut", "tap", "clear").
    void pulse(const std::string& reason, double seconds, float strength = 1.0f);

  private:
    std::unique_ptr<Motor> _motor;
    bool _triedDefault = false;
    bool _enabled = true;
};

}  // namespace eng
