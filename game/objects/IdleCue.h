#pragma once

#include <cstdint>

namespace eng {
class DisplayObject;
class Event;
}  // namespace eng

namespace lumo {

// Draws the eye to what a step waits for: once nobody has touched the screen for IDLE_SECONDS,
// the item glows gently, brighter and back, until it is taken or the step stops waiting. Any
// touch starts the wait again. Only the item's brightness changes, so no sound, scene or timing
// of a station does.
class IdleCue {
  public:
    static constexpr double IDLE_SECONDS = 3.0;
    static constexpr double GLOW_PERIOD = 1.2;
    static constexpr float GLOW_BRIGHTNESS = 0.28f;

    // owner: the station, whose frames drive the wait; it outlives the cue.
    explicit IdleCue(eng::DisplayObject& owner);
    ~IdleCue();
    IdleCue(const IdleCue&) = delete;
    IdleCue& operator=(const IdleCue&) = delete;

    // The step now waits for this item (a tap, or a drag that starts on it).
    void watch(eng::DisplayObject* item);
    // The item was used: the cue goes at once, and the hand feels it.
    void taken();
    // The step no longer waits.
    void stop();

    bool glowing() const { return _glowing; }
    eng::DisplayObject* item() const { return _item; }

  private:
    void onFrame(eng::Event& event);
    void glow(float brightness);
    void endGlow();

    eng::DisplayObject& _owner;
    eng::DisplayObject* _item = nullptr;
    uint64_t _frameListener = 0;
    uint64_t _touchEvents = 0;
    double _idle = 0;
    double _glowTime = 0;
    bool _glowing = false;
    bool _hadFilter = false;
    float _brightnessBefore = 0;
};

}  // namespace lumo
