#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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
}  // namespace lumo

// The real game, headless, in this process: a virtual clock, touches through the application's
// own input path (the same one the mouse and fingers use), and the recorded trace as evidence.
class GameHarness {
  public:
    struct Options {
        std::string locale = "ko-KR";
        std::string platform = "android";
        uint64_t seed = 7;
        int width = 480;
        int height = 800;
        // Test-ad fill of the ad SDK and the offerwall ("fill", "nofill", "slow").
        std::string ads = "nofill";
        std::string offerwall = "nofill";
        // Empty: a fresh folder per harness, removed afterwards.
        std::string storage;
        // Benchmarks: draw every frame (tests draw only for screenshots), and wait for the GPU.
        bool drawEveryFrame = false;
        bool finishFrames = false;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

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
    // Both layers as the window shows them.
    void screenshot(const std::string& fileName) const;
    // $LUMO_BINARY_DIR/screens (made on first use).
    static std::filesystem::path screensDir();

    // --- what it did ---
    const std::vector<nlohmann::json>& trace() const;
    std::vector<nlohmann::json> traceOf(const std::string& kind) const;
    // Trace lines of a kind whose fields contain every field of `match`.
    std::vector<nlohmann::json> traceOf(const std::string& kind, const nlohmann::json& match) const;
    void clearTrace();

    eng::App& app() const { return *_app; }
    lumo::Main& main() const { return *_main; }
    lumo::Game* game() const;

    // From the splash to the title screen (ends with the title shown and its drop finished).
    void toTitle();
    // From the title screen to the cooking screen: a tap on the background and the start check.
    void toCooking();

  private:
    std::unique_ptr<eng::App> _app;
    lumo::Main* _main = nullptr;
    std::filesystem::path _storage;
    bool _ownStorage = false;
};
