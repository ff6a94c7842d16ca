#pragma once

#include <string>

namespace eng {
class App;
struct AppOptions;
}  // namespace eng

namespace lumo {

class GameDriver;
class Main;
class InGame;

// The game playing itself, through the same touches a finger gives: from the title through every
// station of the chosen dish to the ending, where it eats, cracks the cookie, paints, saves a
// picture and plays again. A demo in a window; headless, the whole-game test.
class AutoPlay {
  public:
    explicit AutoPlay(GameDriver& driver);

    // `--autoplay DISH [--repeat N]`: plays N dishes in a row on the running app (DISH "both":
    // the two in turn), with a trace entry "autoplayDish" after each. Throws
    // std::runtime_error naming the scene when a station stalls; a closed window just ends it.
    static void run(eng::App& app, Main& main, const eng::AppOptions& options);
    // "jajangmyeon" 0, "tangsuyuk" 1, else -1.
    static int dishKind(const std::string& name);

    // One dish from wherever the game stands (splash, title or dish choice) to the ending's
    // replay, which leaves the dish choice on screen.
    void playDish(int kind);
    // Plays the station of the current scene until it reports the scene cleared.
    void finishStation();
    // Eats, cracks the cookie, paints a stroke and a sticker, saves the picture and replays.
    void playEnding();

    // Closes a full-screen test ad by its X, as a player does; true when there was one.
    bool closeAds();

  private:
    InGame& inGame() const;
    // Runs frames until `done`; throws naming `what` after `seconds` without it.
    template <class Done>
    void waitFor(Done done, const std::string& what, double seconds = 15);

    GameDriver& _d;
};

}  // namespace lumo
