#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Rectangle.h"
#include "engine/events/Touch.h"

namespace eng {
class App;
class DisplayObject;
}  // namespace eng

namespace lumo {

class Main;
class Game;

// Drives the running game frame by frame the way a person would: touches through the
// application's own input path (the one the mouse and fingers use), and eyes on what the GPU
// stage shows and the trace records. The tests' harness and the game's own autoplay share it.
class GameDriver {
  public:
    // The app ended (window closed, quit) while the driver was stepping it.
    struct Ended : std::runtime_error {
        explicit Ended(const std::string& what) : std::runtime_error(what) {}
    };

    // The game's time ran past the deadline while the driver was stepping it.
    struct PastDeadline : std::runtime_error {
        PastDeadline() : std::runtime_error("past the deadline") {}
    };

    GameDriver(eng::App& app, Main& main);
    virtual ~GameDriver() = default;
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Whether a frame after the app's end throws Ended (the autoplay) or is ignored (tests).
    // Waiting after the end throws Ended either way, since no time passes any more.
    void setThrowWhenEnded(bool on) { _throwWhenEnded = on; }
    // A frame that starts past this game time throws PastDeadline.
    void setDeadline(double time) { _deadline = time; }

    // --- time ---
    void frames(int n);
    void wait(double seconds);
    double time() const;

    // --- input, in design units ---
    void down(int id, float x, float y);
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    // Down, a frame, up, a frame.
    void tap(float x, float y, int id = 1);
    // Down at the start, `steps` moves one frame apart, up at the end.
    void drag(float x1, float y1, float x2, float y2, int steps = 10, int id = 1);
    // A tap at a window pixel (the classic layer's popups live in window pixels).
    void tapWindow(float px, float py, int id = 1);
    void back();
    void deactivate();
    void activate();

    // --- what is on screen ---
    // The first shown object with this name on the GPU stage (depth first), else the first
    // hidden one, or nullptr: several screens may hold a picture of the same name.
    eng::DisplayObject* find(const std::string& name) const;
    std::vector<eng::DisplayObject*> findAll(const std::string& name) const;
    // Global bounds; nullopt when absent.
    std::optional<eng::Rectangle> bounds(const std::string& name) const;
    // Visible with every parent.
    bool shown(const std::string& name) const;
    static bool isShown(const eng::DisplayObject& obj);
    // Taps the centre of a named object (it must be on screen).
    void tapOn(const std::string& name, int id = 1);
    // The shown object of this name on the classic layer (popups, test ads), in window pixels.
    std::optional<eng::Rectangle> classicBounds(const std::string& name) const;
    // Both layers as the window shows them, as a PNG at `path`.
    void screenshotTo(const std::filesystem::path& path) const;

    // --- what it did (the trace must be recording) ---
    const std::vector<nlohmann::json>& trace() const;
    std::vector<nlohmann::json> traceOf(const std::string& kind) const;
    // Trace lines of a kind whose fields contain every field of `match`.
    std::vector<nlohmann::json> traceOf(const std::string& kind, const nlohmann::json& match) const;
    // The same lines counted, or whether there is one, without copying them.
    std::size_t tracedCount(const std::string& kind,
                            const nlohmann::json& match = nlohmann::json::object()) const;
    bool traced(const std::string& kind,
                const nlohmann::json& match = nlohmann::json::object()) const;
    void clearTrace();

    eng::App& app() const { return *_app; }
    Main& main() const { return *_main; }
    Game* game() const;

    // From the splash to the title screen (ends with the title shown and its drop finished, and
    // the version check answered).
    void toTitle();
    // Frames until `done` holds, giving the network real time; false when it did not within
    // realSeconds of wall-clock time. Throws Ended when the app ends first.
    bool framesUntil(const std::function<bool()>& done, double realSeconds = 20);
    // Frames until the version check has answered or failed.
    bool untilVersionChecked(double realSeconds = 20);
    // From the title screen to the cooking screen: a tap on the background and the start check.
    void toCooking();

  protected:
    // For a harness that makes the app after its own set-up; attach() before any other call.
    GameDriver() = default;
    void attach(eng::App& app, Main& main);

  private:
    // Calls fn with each line of the kind that matches, in order, until it returns false.
    void eachTraced(const std::string& kind, const nlohmann::json& match,
                    const std::function<bool(const nlohmann::json&)>& fn) const;
    // Ended, naming the frame at which the app quit and what the driver was doing.
    Ended ended(const std::string& doing) const;

    eng::App* _app = nullptr;
    Main* _main = nullptr;
    bool _throwWhenEnded = false;
    // The app's frame count when a frame first reported its end.
    std::optional<uint64_t> _endFrame;
    // Takes in the lines recorded since the last look, by kind, without parsing them.
    void indexTrace() const;
    // Line i, parsed the first time it is needed.
    const nlohmann::json& traceLine(std::size_t i) const;

    // The recorded trace lines read so far (null until parsed), and their positions by kind.
    mutable std::vector<nlohmann::json> _trace;
    mutable std::vector<bool> _parsed;
    mutable std::unordered_map<std::string, std::vector<std::size_t>> _byKind;
    std::optional<double> _deadline;
};

}  // namespace lumo
