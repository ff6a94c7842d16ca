#pragma once

#include <functional>
#include <string>

#include "engine/core/Point.h"
#include "game/bot/GameDriver.h"
#include "game/bot/StationPlayer.h"

namespace eng {
class DisplayObject;
class Sprite;
}  // namespace eng

namespace lumo {

// Plays the preparation stations (dough mixing, rolling, noodle machine, meat batter) as a person
// does: it looks at the station's pictures and acts only through touches injected into the game.
// Stations reuse names ("egg", "whisk", "wheat"), so every look goes through the station's own
// pictures.
class PrepPlayer {
  public:
    explicit PrepPlayer(GameDriver& harness, int finger = 1);

    // The station of a preparation scene (3, 4, 5 or 12), on screen or not.
    static const char* stationName(int scene);
    eng::Sprite& station(const std::string& station) const;
    // A picture of the station, or of its bowl ("bowlObj/wheat").
    eng::DisplayObject& part(const std::string& station, const std::string& path) const;
    // Where a picture's own point is on screen.
    eng::Point onScreen(const eng::DisplayObject& obj, eng::Point local) const;
    eng::Point centre(const eng::DisplayObject& obj) const;
    eng::Point hotSpot(const eng::DisplayObject& tool) const;

    bool waitUntil(const std::function<bool()>& done, double seconds = 10);
    // Whether a finger put on this point of the picture would land on it (nothing lies over it
    // that takes touches, such as the scene fade).
    bool reachable(const eng::DisplayObject& obj, eng::Point local) const;
    // A tap on the middle of the picture, whether it takes it or not.
    void tap(const eng::DisplayObject& obj);

    // --- one finger ---
    void grab(const eng::DisplayObject& obj, eng::Point local);
    void moveBy(float dx, float dy) { _hand.moveBy(dx, dy); }
    void release() { _hand.release(); }

    // Stirs with the whisk: grabs it by the handle, brings its hot spot to the bowl's middle and
    // circles there, one small move a frame, until `done` holds. False when it ran out of time.
    bool stir(const std::string& station, const std::function<bool()>& done, double seconds = 30);
    // Plays the station of the current preparation scene until `done` holds: taps each item once it
    // takes touches, stirs, rolls, pulls the lever. False when it stalls.
    bool playScene(int scene, const std::function<bool()>& done, double seconds = 90);

  private:
    bool playMixing(const std::string& station, const std::function<bool()>& done, double seconds);
    bool playRolling(const std::function<bool()>& done, double seconds);

    GameDriver& _h;
    int _id;
    StationPlayer _hand;
};

}  // namespace lumo
