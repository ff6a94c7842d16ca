#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rectangle.h"

namespace eng {

class App;

// Random input for reliability runs: taps, long presses, drags, flicks, several fingers at once,
// BACK, background and foreground, idle spells. Points go mostly to what the scene shows as
// touchable, the rest anywhere on the window. Everything goes through the app's input calls, as
// a finger's would, and one seed always gives the same events.
class Monkey {
  public:
    Monkey(uint64_t seed, int events);

    // Called once per frame before input and time advance.
    void update(App& app);
    // All events sent and every finger lifted.
    bool finished() const { return _sent >= _events && _actions.empty(); }
    uint64_t seed() const { return _seed; }
    int events() const { return _events; }
    // Named controls (on either layer) that no finger of the monkey starts on: the app's quit
    // button, which would end the run before its events.
    void keepOff(std::vector<std::string> names) { _offLimits = std::move(names); }
    // Events started so far (the one in progress is counted).
    int eventNumber() const { return _sent; }

  private:
    using Action = std::function<void(App&)>;
    void planEvent(App& app);
    void at(uint64_t frame, Action action);
    void stroke(App& app, int touchId, Point from, Point to, uint64_t start, int frames);
    // A point for a finger, never on an off-limits control.
    Point somewhere(App& app);
    // Mostly on what can be touched, now and then anywhere.
    Point aim(App& app);
    std::vector<Rectangle> targets(App& app) const;
    std::vector<Rectangle> offLimits(App& app) const;
    uint64_t next();
    int below(int n);
    double unit();

    uint64_t _seed;
    int _events;
    int _sent = 0;
    uint64_t _frame = 0;
    uint64_t _nextEvent = 0;
    std::mt19937_64 _rng;
    std::multimap<uint64_t, Action> _actions;
    std::vector<std::string> _offLimits;
};

}  // namespace eng
