#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace eng {

class App;

// The browser page around a web build: its frame loop, the page's visibility (background and
// foreground), the history's BACK, the canvas's size, storage kept in IndexedDB, the trace on
// the console, and the page's own overlay once the game has ended. Functions of the page's
// script (page.js) are reached through Module.lumoPage.
class WebPage {
  public:
    // Runs the started app: its own frames when the delegate drives them (each returns to the
    // browser until the next animation frame), else the browser's frame loop. Returns at once in
    // the second case; the app lives on the heap for the page's life.
    static int run(App& app);
    // Before a frame the delegate steps itself: waits for the browser's next animation frame.
    // The page's speed=N runs N such frames an animation frame, on a clock of 1/60 s a frame,
    // and draws the last of them (tests of the whole game in a browser).
    static void awaitFrameIfDriven();
    // The fixed clock step of such a run, else 0 (the wall clock).
    static double fixedStep();
    static bool drawsThisFrame();
    // The canvas's pixel size for a window of the 480 x 800 design: the largest portrait fit of
    // the device's screen at its pixel ratio, so that turning the phone never blurs it.
    static void canvasSize(int& width, int& height);
    // Trace lines go to the browser console ("lumo-trace {...}").
    static void traceToConsole();
    // Tells the page which screen is up ("title"): console "lumo-state NAME", window.lumoState.
    static void announce(const std::string& state);
    // A file of the storage folder changed: IndexedDB follows soon.
    static void storageChanged();
    // A saved picture, given to the player as a download. A share of the same file in the same
    // frame takes its place.
    static void offerDownload(const std::filesystem::path& file);
    // The share sheet with the file (Web Share) where the browser has one, else a download.
    static void share(const std::filesystem::path& file, const std::string& title,
                      const std::string& text);
    // The phone's photo picker (a file input for images); `chosen` gets a copy of the picked
    // file in the page's memory, never runs when the player cancels.
    static void pickPhoto(std::function<void(const std::filesystem::path&)> chosen);
    // A vibration of the phone, where the browser can.
    static void vibrate(double seconds);
    // The game could not run (no WebGL, a failure at start): the page says why.
    static void failed(const std::string& reason);
    // The game ended (quit, or the bot's run is over): the page offers to play again.
    static void ended(int exitCode);
};

}  // namespace eng
