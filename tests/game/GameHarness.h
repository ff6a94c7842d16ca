#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/bot/GameDriver.h"

// The real game, headless, in this process: a virtual clock, touches through the application's
// own input path (the same one the mouse and fingers use), and the recorded trace as evidence.
// The driving itself is the game's own (GameDriver, shared with its autoplay).
class GameHarness : public lumo::GameDriver {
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
        // --server; empty: the game's embedded server.
        std::string server;
        // Benchmarks: draw every frame (tests draw only for screenshots), and wait for the GPU.
        bool drawEveryFrame = false;
        bool finishFrames = false;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness() override;

    // Both layers as the window shows them, into screensDir().
    void screenshot(const std::string& fileName) const;
    // $LUMO_BINARY_DIR/screens (made on first use).
    static std::filesystem::path screensDir();

  private:
    std::unique_ptr<eng::App> _app;
    std::filesystem::path _storage;
    bool _ownStorage = false;
};
