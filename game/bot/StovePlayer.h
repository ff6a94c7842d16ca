#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/bot/StationPlayer.h"

namespace lumo {

// Plays the gas range and its vessels the way a person does: taps what the hint arrow points at,
// taps each bottle, bowl and plate once it has come to rest, stirs with a tool once it waits at
// its home over the wok, and carries the battered pork into the pot with the tongs.
class StovePlayer {
  public:
    explicit StovePlayer(GameDriver& harness, int finger = 1);

    StationPlayer& station() { return _p; }

    // Plays until `done` holds; false when nothing moves it on within `seconds`.
    bool play(const std::function<bool()>& done, double seconds = 90);
    // Stirs the named tool in circles over the wok, one move a frame, while `more(move)` holds and
    // the tool takes moves (it stops when the tool leaves). Returns the moves made.
    int stir(const std::string& tool, const std::function<bool(int)>& more, float radius = 60);
    // Whether the named picture has stood still since the last look.
    bool resting(const std::string& name);
    // A tool waiting at its home for the finger.
    bool toolWaiting(const std::string& tool);

  private:
    // One piece of battered pork from its plate into the pot's oil, once the tongs rest.
    bool carryPork();
    bool resting(const std::string& name, const eng::DisplayObject& obj);
    struct Pose {
        float x, y, rotation, alpha;
        bool operator==(const Pose&) const = default;
    };
    GameDriver& _h;
    StationPlayer _p;
    int _finger;
    std::map<std::string, Pose> _last;
};

}  // namespace lumo
