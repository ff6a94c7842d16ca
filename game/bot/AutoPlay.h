#pragma once

#include <string>
#include <vector>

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
    // The dish kinds the options ask for, in the order they are cooked.
    static std::vector<int> dishes(const eng::AppOptions& options);
    // After a monkey run: plays on from wherever the game stands to the ending screen within
    // `seconds` of the game's time. "" once there, else the scene and station it stood in. The
    // trace must be recording (the players read what happened from it).
    static constexpr double JUDGE_SECONDS = 600;
    static std::string judge(eng::App& app, Main& main, int kind, double seconds = JUDGE_SECONDS);

    // From wherever the game stands (any scene, mid-step, a popup open, an ad up, in the
    // background) to the ending screen; a dish is chosen as `kind` when one must be.
    void carryOn(int kind);
    // Closes what lies over the game (background, exit or message popup, ads, native alert).
    void clearOverlays();
    // Where the game stands, for a report: scene, station, what lies over it.
    std::string where() const;

    // One dish from wherever the game stands (splash, title or dish choice) to the ending's
    // replay, which leaves the dish choice on screen.
    void playDish(int kind);
    // From the splash or the title to the cooking screen.
    void toCooking();
    // The dish choice on screen: taps the dish's panel once it takes touches.
    void chooseDish(int kind);
    // The stations of the current dish, one after another, up to its ending scene.
    void playStations();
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
