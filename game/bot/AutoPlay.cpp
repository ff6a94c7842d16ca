/*
 * Plays whole dishes by itself, reading the state of the screens and answering with taps and drags
 * through a GameDriver. There are two ways in: run plays the list of dishes asked for on the
 * command line, while judge takes over a game in whatever state it stands and reports whether it
 * can still reach the ending. Both work station by station, handing each scene to the player class
 * that suits it. A station counts as done when a new clearScene event turns up in the recorded
 * trace, so recording must be on before any station is played; run starts it itself, judge relies
 * on its caller.
 */
#include "game/bot/AutoPlay.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "engine/display/DisplayObject.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/ResidentMemory.h"
#include "engine/runner/Trace.h"
#include "engine/services/NativeAlert.h"
#include "engine/textures/TextureBase.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/bot/DishPlayer.h"
#include "game/bot/GameDriver.h"
#include "game/bot/PrepPlayer.h"
#include "game/bot/StationPlayer.h"
#include "game/bot/StovePlayer.h"
#include "game/objects/MenuObjDeco.h"
#include "game/screens/InGame.h"

namespace lumo {

namespace {
// The scene groups here don't overlap, and finishStation picks a player by them; a scene in none
// of them goes to PrepPlayer. Keep them in step with stationOf, which names the same scene
// numbers.
bool cutting(int scene) {
    return scene == 1 || scene == 8 || scene == 11;
}
bool stove(int scene) {
    return scene == 2 || scene == 6 || scene == 7 || scene == 13 || scene == 14;
}
bool serving(int scene) {
    return scene == 9 || scene == 15;
}
bool ending(int scene) {
    return scene == 10 || scene == 16;
}
// Text for where() only, nothing is decided by it. The default covers the ending scenes 10 and 16,
// but also any number not listed.
const char* stationOf(int scene) {
    switch (scene) {
        case 0:
            return "ChoiceObj";
        case 1:
        case 8:
        case 11:
            return "MenuObjCut";
        case 2:
        case 6:
        case 7:
        case 13:
        case 14:
            return "MenuObjRange";
        case 3:
            return "MenuObjDough";
        case 4:
            return "MenuObjRollDough";
        case 5:
            return "MenuObjNoodleMachine";
        case 9:
            return "JajangObj";
        case 12:
            return "MenuObjMixMeat";
        case 15:
            return "TangsooObj";
        default:
            return "EndingScreen";
    }
}
// The bot ran out of the judge's time.
struct OutOfTime : std::runtime_error {
    OutOfTime() : std::runtime_error("out of time") {}
};
}  // namespace

AutoPlay::AutoPlay(GameDriver& driver) : _d(driver) {}

// Answers -1 for anything but the two dish names, "both" included, so dishes must deal with "both"
// before asking here.
int AutoPlay::dishKind(const std::string& name) {
    if (name == "jajangmyeon") return 0;
    if (name == "tangsuyuk") return 1;
    return -1;
}

std::vector<int> AutoPlay::dishes(const eng::AppOptions& options) {
    // "both" takes the two dishes in turn, jajangmyeon first: one of each unless told otherwise.
    const bool both = options.autoplay == "both";
    const int first = both ? 0 : dishKind(options.autoplay);
    if (first < 0) throw std::runtime_error("no dish named " + options.autoplay);
    // A named dish is played options.repeat times. "both" ignores that number unless it was given:
    // without it the list is 0, 1; with a repeat of 3 it is 0, 1, 0.
    const int count = both && !options.repeatGiven ? 2 : options.repeat;
    std::vector<int> kinds;
    for (int i = 0; i < count; ++i) kinds.push_back(both ? i % 2 : first);
    return kinds;
}

void AutoPlay::run(eng::App& app, Main& main, const eng::AppOptions& options) {
    // An unknown dish name throws here, before recording starts.
    const std::vector<int> kinds = dishes(options);
    const int count = static_cast<int>(kinds.size());
    // The players read what happened from the recorded trace.
    eng::Trace::startRecording();
    GameDriver driver(app, main);
    // Makes a closed window surface as GameDriver::Ended, which unwinds from any depth of the play
    // to the catch below.
    driver.setThrowWhenEnded(true);
    AutoPlay bot(driver);
    try {
        for (int i = 0; i < count; ++i) {
            const int kind = kinds[i];
            bot.playDish(kind);
            std::cout << "autoplay: " << (kind == 0 ? "jajangmyeon" : "tangsuyuk") << " " << (i + 1)
                      << " of " << count << " done at " << driver.time() << " s" << std::endl;
            // What a soak watches for growth, once a dish.
            eng::Trace::emit("autoplayDish",
                             {{"dish", kind},
                              {"number", i + 1},
                              {"residentBytes", eng::ResidentMemory::bytes()},
                              {"peakResidentBytes", eng::ResidentMemory::peakBytes()},
                              {"textures", eng::TextureBase::liveCount()},
                              {"glTextures", eng::TextureBase::glTextureCount()}});
            // Dropped only between dishes: finishStation compares event counts within one station,
            // so clearing in the middle of one would break its comparison.
            driver.clearTrace();
        }
    } catch (const GameDriver::Ended&) {
        // The window was closed: the demo ends with it.
    }
    eng::Trace::stopRecording();
}

// Returns an empty string when the ending was reached, otherwise the reason it was not, followed
// by where the bot stood.
std::string AutoPlay::judge(eng::App& app, Main& main, int kind, double seconds) {
    GameDriver driver(app, main);
    driver.setThrowWhenEnded(true);
    // The deadline is a point on the driver's clock, not a length, hence the current time is
    // added.
    driver.setDeadline(driver.time() + seconds);
    AutoPlay bot(driver);
    std::string stuck;
    try {
        bot.carryOn(kind);
    } catch (const GameDriver::Ended&) {
        stuck = "the game ended while the bot played on, " + bot.where();
    } catch (const GameDriver::PastDeadline&) {
        std::ostringstream limit;
        limit << seconds;
        stuck = "no ending screen within " + limit.str() + " s, " + bot.where();
    } catch (const std::exception& e) {
        stuck = std::string(e.what()) + ", " + bot.where();
    }
    return stuck;
}

std::string AutoPlay::where() const {
    std::string at;
    Game* game = _d.game();
    // The order matters: the game is null until its screens are built, and inGame() dereferences
    // it.
    if (!game || !game->inGame() || !inGame().visible) {
        at = "on the title screen";
    } else {
        const int scene = inGame().cScene();
        at = std::string("in scene ") + std::to_string(scene) + ", station " + stationOf(scene) +
             ", dish " + (inGame().kind() == 0 ? "jajangmyeon" : "tangsuyuk");
    }
    if (!_d.app().active()) at += ", in the background";
    if (_d.classicBounds("popExit")) at += ", the exit popup open";
    if (_d.classicBounds("popMsg")) at += ", a message popup open";
    if (_d.classicBounds("popLoading")) at += ", the loading popup up";
    if (_d.classicBounds("adClose") || _d.classicBounds("adCloseOfferwall"))
        at += ", a full-screen ad up";
    if (eng::NativeAlert::pending()) at += ", an alert waiting";
    std::ostringstream when;
    when << " at " << std::fixed << std::setprecision(1) << _d.time() << " s";
    return at + when.str();
}

void AutoPlay::clearOverlays() {
    auto tapClassic = [&](const char* name) {
        auto r = _d.classicBounds(name);
        if (r) _d.tapWindow(r->x + r->width / 2, r->y + r->height / 2);
        return r.has_value();
    };
    // A popup takes its buttons only once it has opened: a few looks, some time apart.
    for (int look = 0; look < 10; ++look) {
        // One look handles everything found, then waits 0.3 s; the first look that finds nothing
        // ends the loop. Ten busy looks give up without an error, leaving the rest to the caller's
        // own waits.
        bool any = false;
        if (!_d.app().active()) {
            _d.activate();
            any = true;
        }
        // The tap stands left of the || so that it runs even when an earlier overlay was already
        // found.
        any = tapClassic("exitCancel") || any;
        any = tapClassic("okBtn") || any;
        if (eng::NativeAlert::pending()) {
            eng::NativeAlert::answer(Main::LANG == "ko" ? 1 : 0);
            any = true;
        }
        any = closeAds() || any;
        if (!any) return;
        _d.wait(0.3);
    }
}

void AutoPlay::carryOn(int kind) {
    clearOverlays();
    // The splash, the title's drop or its start check may be under way: the title is tapped now
    // and then until the cooking screen shows.
    for (int tries = 0; !_d.game() || !inGame().visible; ++tries) {
        // Checked before the tap, so the title gets 20 taps, with at least 30 s of waiting between
        // them, before this fails.
        if (tries == 20) throw std::runtime_error("autoplay: no cooking screen");
        clearOverlays();
        _d.tap(240, 450);
        _d.wait(1.5);
    }
    // A station the monkey finished moves on by itself within the clear's delay (and its ad).
    const int scene = inGame().cScene();
    // A station already cleared would trace no further clear, and finishStation, which counts only
    // new ones, would wait in vain. Up to 3 s are given for the scene to change by itself.
    const double until = _d.time() + 3;
    while (inGame().cScene() == scene && _d.time() < until) _d.frames(1);
    clearOverlays();
    // With a dish already under way, kind is ignored and that dish is finished instead.
    if (inGame().cScene() == 0) chooseDish(kind);
    playStations();
    waitFor([&] { return _d.shown("ending"); }, "ending screen");
}

// Needs a built game: callers that may run earlier test _d.game() first.
InGame& AutoPlay::inGame() const {
    return *_d.game()->inGame();
}

template <class Done>
void AutoPlay::waitFor(Done done, const std::string& what, double seconds) {
    // The condition is tested before the time, so one that already holds returns without a frame
    // passing. An ad that covers the screen is closed along the way, since it could hold up the
    // very thing waited for.
    const double end = _d.time() + seconds;
    while (!done()) {
        if (_d.time() > end) throw std::runtime_error("autoplay: no " + what);
        if (!closeAds()) _d.frames(1);
    }
}

bool AutoPlay::closeAds() {
    bool closed = false;
    for (const char* close : {"adClose", "adCloseOfferwall"}) {
        if (auto r = _d.classicBounds(close)) {
            _d.tapWindow(r->x + r->width / 2, r->y + r->height / 2);
            closed = true;
        }
    }
    return closed;
}

void AutoPlay::playDish(int kind) {
    // Skipped when the cooking screen is already up.
    if (!_d.game() || !inGame().visible) toCooking();
    chooseDish(kind);
    playStations();
    playEnding();
}

void AutoPlay::toCooking() {
    _d.toTitle();
    _d.toCooking();
}

void AutoPlay::chooseDish(int kind) {
    const std::string panel = "choicePanel" + std::to_string(kind);
    // The scene number alone is not enough: the panel itself must be on show before it can be
    // tapped.
    waitFor([&] { return inGame().visible && inGame().cScene() == 0 && _d.shown(panel); },
            "dish choice");
    // A panel ignores touches in its first 0.5 s.
    _d.wait(0.6);
    _d.tapOn(panel);
    waitFor([&] { return inGame().cScene() != 0; }, "first station after the choice");
}

void AutoPlay::playStations() {
    while (!ending(inGame().cScene())) {
        // Noted before the station is played, because the scene may already have changed by the
        // time finishStation returns.
        const int scene = inGame().cScene();
        finishStation();
        waitFor([&] { return inGame().cScene() != scene; },
                "move on from scene " + std::to_string(scene), 10);
    }
}

void AutoPlay::finishStation() {
    // A full-screen ad may have come with the scene.
    _d.frames(1);
    while (closeAds()) _d.frames(1);
    const int scene = inGame().cScene();
    // Earlier stations of the same dish have left their clears in the trace, so only a count above
    // this one proves that this station was cleared. With two clears recorded, the third is the
    // one awaited.
    const size_t clears = _d.tracedCount("clearScene");
    auto cleared = [&] { return _d.tracedCount("clearScene") > clears; };
    bool done = false;
    if (cutting(scene)) {
        StationPlayer player(_d);
        done = player.playBoard(cleared);
    } else if (stove(scene)) {
        StovePlayer player(_d);
        done = player.play(cleared);
    } else if (serving(scene)) {
        StationPlayer hand(_d);
        DishPlayer dish(hand);
        // Failure throws at once here, which is why done can simply be set to true at the end of
        // this branch.
        if (!dish.pourSauce())
            throw std::runtime_error("autoplay: the sauce of scene " + std::to_string(scene) +
                                     " was not poured");
        // One topping of the first category, then on to the ending.
        const auto& menu = static_cast<MenuObjDeco&>(hand.object("decoMenu")).menu();
        if (!menu.empty()) {
            dish.tapCategory(menu.front());
            _d.frames(1);
            dish.pick(0);
        }
        dish.next();
        done = true;
    } else {
        PrepPlayer player(_d);
        done = player.playScene(scene, cleared);
    }
    if (!done)
        throw std::runtime_error("autoplay: the station of scene " + std::to_string(scene) +
                                 " stalled");
    // The player may return before the clear is traced, so its success is confirmed here.
    waitFor(cleared, "clear of scene " + std::to_string(scene));
}

void AutoPlay::playEnding() {
    // Both must show, as the replay button is used below to leave the sticker and photo views.
    waitFor([&] { return _d.shown("ending") && _d.shown("replayBtn"); }, "ending screen");
    _d.wait(1.0);
    while (closeAds()) _d.frames(1);
    // A few bites across the dish, then the cookie.
    StationPlayer hand(_d);
    DishPlayer dish(hand);
    for (float x : {200.0f, 250.0f, 300.0f}) dish.bite(x, 430);
    // Optional: without a cookie the bot goes straight on to the decorating.
    if (_d.shown("cookie")) _d.tapOn("cookie");
    _d.wait(0.3);
    // A stroke with the pen and one sticker, then back to the main row.
    _d.tapOn("decoBtn");
    _d.wait(0.2);
    _d.drag(90, 250, 390, 330, 20, 2);
    _d.tapOn("stickerBtn");
    _d.wait(0.1);
    _d.tapOn("swatch1");
    _d.wait(0.3);
    _d.tap(380, 200, 2);
    _d.tapOn("replayBtn");
    _d.wait(0.3);
    _d.tapOn("photoBtn");
    _d.wait(1.0);
    _d.tapOn("replayBtn");
    _d.wait(0.2);
    // Headless alerts wait for an answer: the bot declines the rate prompt.
    if (eng::NativeAlert::pending()) eng::NativeAlert::answer(Main::LANG == "ko" ? 1 : 0);
}

}  // namespace lumo
