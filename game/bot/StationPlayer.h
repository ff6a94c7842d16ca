#pragma once

#include <functional>
#include <string>

#include "engine/core/Point.h"
#include "game/bot/GameDriver.h"

namespace eng {
class DisplayObject;
}

namespace lumo {

// Plays a station the way a person does: it looks at what is on screen (named pictures, their
// place and turn) and acts only through touches injected into the running game.
class StationPlayer {
  public:
    explicit StationPlayer(GameDriver& harness, int finger = 1);

    GameDriver& harness() const { return _h; }

    // From the splash through the title screen to the cooking screen, then a tap on the dish's
    // choice panel once it takes touches.
    void startDish(int kind);
    // Whether the trace holds a line of this kind with these fields.
    bool traced(const std::string& kind,
                const nlohmann::json& match = nlohmann::json::object()) const;

    // --- looking ---
    // The named object on screen; throws when absent.
    eng::DisplayObject& object(const std::string& name) const;
    // A point of the named object's own picture, on screen.
    eng::Point onScreen(const std::string& name, eng::Point local) const;
    // Where a tool acts: its anchor point (hot spot), on screen.
    eng::Point hotSpot(const std::string& tool) const;
    eng::Point centre(const std::string& name) const;
    // Runs frames until `done` holds; false after `seconds` without it.
    // Name of the touchable picture a finger at `point` would land on ("" for none).
    std::string underFinger(eng::Point point) const;
    bool waitUntil(const std::function<bool()>& done, double seconds = 10);

    // --- one finger ---
    // Puts the finger down on a point of the named tool's picture (its centre by default).
    void grab(const std::string& tool);
    void grab(const std::string& tool, eng::Point local);
    // A point of the tool's own picture on its upright middle line, `along` of the way down
    // (0 top, 1 bottom), or the nearest one there that a finger can reach on screen.
    eng::Point grip(const std::string& tool, float along) const;
    // Puts the finger down on a point of the screen.
    void grabAt(eng::Point point);
    // One move event of the held finger by (dx, dy), then a frame.
    void moveBy(float dx, float dy);
    void moveBy(eng::Point d) { moveBy(d.x, d.y); }
    // Moves the held tool's hot spot to `target`: one sideways event, then one up or down.
    void bringHotSpotTo(const std::string& tool, eng::Point target);
    void release();
    bool holding() const { return _holding; }
    eng::Point finger() const { return _finger; }

    // --- gestures ---
    // Where the named line points its stroke: its own downward axis, on screen.
    eng::Point strokeDirection(const std::string& line) const;
    // One knife cut: grab the tool by its handle, bring the hot spot just before the line's
    // middle, a short move back (arming), then one stroke along the line, and lift.
    void strokeAcross(const std::string& tool, const std::string& line);
    // A tap where the named hint points (its bottom centre, `above` units up).
    void tapHint(const std::string& hint, float above = 12);
    // Downward strokes over the named picture, column after column, with the tool held by its
    // middle, until `done` holds (or the columns run out). True when done.
    bool peelOver(const std::string& tool, const std::string& picture,
                  const std::function<bool()>& done);

    // Plays the cutting board until `done` holds: cuts on the shown guide line, taps where the
    // tap hint points, peels while the peeler is out. False when it stalls.
    bool playBoard(const std::function<bool()>& done, double seconds = 120);

  private:
    GameDriver& _h;
    int _id;
    bool _holding = false;
    eng::Point _finger;
};

}  // namespace lumo
