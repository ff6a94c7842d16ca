/*
 * Plays the deep-frying scene as a queue of four named acts. ready() loads the queue, nextAct()
 * takes the next name from it, and the queue calls back into act() at step 0. Inside an act,
 * delayed calls or a tap lead to the next step, and the act ends when something calls nextAct(): a
 * timer for the oil and the frying, the dish's callback for the meat. The power act hands over to
 * the range and schedules nothing itself. The looping clips are put on the shared juggler when
 * they are needed and have to be taken off again.
 */
#include "game/objects/PotObj.h"

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"
#include "game/objects/MeatObj.h"
#include "game/objects/MenuObjRange.h"
#include "game/objects/TangDishObj.h"

namespace lumo {

namespace {
constexpr float BOTTLE_Y = 100, BOTTLE_IN_X = 360, BOTTLE_START_X = 560;
constexpr float OIL_RISE = 30;

struct Place {
    float x, y, rotation;
};
// Where the pieces float on the oil, each turned its own way.
constexpr std::array<Place, PotObj::PIECES> PLACES = {{{150, 300, -0.25f},
                                                       {215, 294, 0.3f},
                                                       {282, 296, -0.1f},
                                                       {345, 304, 0.35f},
                                                       {128, 330, 0.2f},
                                                       {198, 334, -0.4f},
                                                       {268, 336, 0.1f},
                                                       {338, 330, -0.3f}}};

// The clip is paused and not yet on a juggler; act() adds the oil clips when their step comes.
std::unique_ptr<eng::MovieClip> clip(eng::TextureAtlas* atlas, const char* base, const char* name,
                                     float fps) {
    auto c = std::make_unique<eng::MovieClip>(Assets::frames(atlas, base), fps);
    c->name = name;
    c->pause();
    return c;
}
}  // namespace

PotObj::PotObj(CookingHost& game, MenuObjRange& menu)
    : _inGame(game),
      _menu(menu),
      _actArray(game, [this](const std::string& action) { act(action, 0); }) {
    name = "potObj";
    visible = false;
    eng::TextureAtlas* a3 = Assets::getAtlas3();
    auto b = std::make_unique<eng::Image>(Assets::texture(a3, "potT0000"));
    b->name = "body";
    b->touchable = false;
    body = addChild(std::move(b));
    oil = addChild(clip(a3, "potInOil", "oil", 24));
    oil->touchable = false;
    oilBubble = addChild(clip(a3, "potBubble", "oilBubble", 24));
    oilBubble->touchable = false;
    auto bottle =
        std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), "oilBottle0000"));
    bottle->name = "oilBottle";
    bottle->pivotX = 45;
    bottle->pivotY = 90;
    bottle->y = BOTTLE_Y;
    oilBottle = addChild(std::move(bottle));
    dish = addChild(std::make_unique<TangDishObj>([this] { dishCallbackFunction(); }));
    for (int i = 0; i < PIECES; ++i) {
        const Place& p = PLACES[i];
        vMeat[i] = addChild(std::make_unique<MeatObj>(game, p.x, p.y, p.rotation));
        vMeat[i]->name = "meatObj" + std::to_string(i);
    }
    oilDrop = addChild(clip(a3, "potOilDrop", "oilDrop", 30));
    oilDrop->touchable = false;
    // Added after the oil and the meat so that the front of the pot is drawn over them.
    auto front = std::make_unique<eng::Image>(Assets::texture(a3, "potB0000"));
    front->name = "bodyB";
    front->touchable = false;
    bodyB = addChild(std::move(front));
    tongs = addChild(clip(a3, "meatTongs", "tongs", 12));
    tongs->pivotX = 50;
    tongs->pivotY = 140;
    tongs->x = 700;
    // The tongs are created after the dish so that they are drawn on top of it, which is why the
    // dish receives them here and not in its constructor.
    dish->setTongs(tongs);
    for (eng::MovieClip* c : {oil, oilBubble, oilDrop}) c->loop = true;
}

PotObj::~PotObj() {
    auto& juggler = eng::Juggler::main();
    // The clips were added to a juggler that is shared and not owned by the pot, so they are taken
    // off it before the pot's children go.
    for (eng::MovieClip* c : {oil, oilBubble, oilDrop}) juggler.remove(c);
}

void PotObj::init() {
    auto& juggler = eng::Juggler::main();
    // Delayed steps of an earlier run have to go first, or they would carry on in the middle of
    // the new one.
    juggler.cancelCalls(*this);
    waitForTap(nullptr);
    visible = true;
    const std::array<eng::DisplayObject*, 4> parts = {oil, oilBottle, oilDrop, oilBubble};
    for (eng::DisplayObject* o : parts) {
        // A fade or slide left running would go on changing a part that the next run has already
        // placed.
        juggler.removeTweens(o);
        o->visible = false;
    }
    for (MeatObj* m : vMeat) m->visible = false;
    dish->visible = false;
    tongs->x = 700;
}

void PotObj::ready(int scene) {
    _nowMenu = scene;
    // The order matters: the dish act comes before the frying, which starts the pieces.
    _actArray.load({"power", "oil", "dish", "fry"});
    nextAct();
}

void PotObj::nextAct() {
    _actArray.next();
}

void PotObj::destroy() {
    visible = false;
    waitForTap(nullptr);
    auto& juggler = eng::Juggler::main();
    oilBubble->stop();
    juggler.remove(oilBubble);
    juggler.remove(oil);
    juggler.remove(oilDrop);
    for (MeatObj* m : vMeat) m->destroy();
}

// Ends the dish act. The dish gets this as its callback in the constructor, so the act lasts as
// long as the dish needs and not a fixed time.
void PotObj::dishCallbackFunction() {
    dish->destroy();
    nextAct();
}

// Keeps at most one tap listener. The old one is removed from the old target before both fields
// are overwritten; passing null just stops the waiting.
void PotObj::waitForTap(eng::DisplayObject* target) {
    if (_tapListener && _waiting)
        _waiting->removeEventListener(eng::TouchEvent::TOUCH, _tapListener);
    _tapListener = 0;
    _waiting = target;
    _idleCue.watch(target);
    if (target)
        _tapListener = target->addEventListener(
            eng::TouchEvent::TOUCH, [this, target](eng::Event& e) { actHandler(e, target); });
}

void PotObj::actHandler(eng::Event& event, eng::DisplayObject* target) {
    // Moves and releases also arrive as touch events; reacting to the press alone makes one tap
    // count once.
    if (!static_cast<eng::TouchEvent&>(event).getTouch(target, eng::TouchPhase::Began)) return;
    _idleCue.taken();
    // Resumes the current act at step 1, so an act that waits for a tap must have its continuation
    // there. The oil act is the one that does.
    act(_nowType, 1);
}

// Steps are chained by delayed calls to this same method. After the tap, the oil act takes 0.5 +
// 0.7 + 0.5 + 0.6 = 2.3 s until nextAct().
void PotObj::act(const std::string& name, int step) {
    _nowType = name;
    auto& juggler = eng::Juggler::main();
    auto& sound = SoundMgr::getInstance();
    if (name == "power") {
        _menu.ready(MenuObjRange::POWER);
    } else if (name == "oil") {
        switch (step) {
            case 0:
                oilBottle->visible = true;
                oilBottle->rotation = 0;
                oilBottle->setPosition(BOTTLE_START_X, BOTTLE_Y);
                juggler.tween(oilBottle, 0.5).animate(eng::TweenProperty::X, BOTTLE_IN_X);
                // The bottle starts listening once its 0.5 s slide has ended.
                juggler.delayCall(*this, 0.5, [this] { waitForTap(oilBottle); });
                break;
            case 1:
                // Stops listening at once, so that a second tap cannot start the pouring again.
                waitForTap(nullptr);
                juggler.tween(oilBottle, 0.5).rotateTo(-100 * 3.14159265f / 180);
                juggler.delayCall(*this, 0.5, [this] { act("oil", 2); });
                break;
            case 2: {
                oilDrop->visible = true;
                oilDrop->setCurrentFrame(0);
                juggler.add(oilDrop);
                oilDrop->play();
                oil->visible = true;
                juggler.add(oil);
                oil->play();
                // The oil starts 30 lower and slightly transparent, then rises to its place in 0.5
                // s while the stream runs for 0.7 s.
                oil->y = OIL_RISE;
                oil->alpha = 0.7f;
                juggler.tween(oil, 0.5).moveTo(0, 0).fadeTo(1);
                sound.playSound(SoundMgr::SOUND_WATER_POUR);
                juggler.delayCall(*this, 0.7, [this] { act("oil", 3); });
                break;
            }
            case 3:
                oilDrop->visible = false;
                oilDrop->stop();
                juggler.remove(oilDrop);
                juggler.tween(oilBottle, 0.5).rotateTo(0);
                juggler.delayCall(*this, 0.5, [this] { act("oil", 4); });
                break;
            case 4:
                oilBubble->visible = true;
                oilBubble->alpha = 0;
                juggler.add(oilBubble);
                oilBubble->play();
                juggler.tween(oilBubble, 0.3).fadeTo(1);
                // Back from 360 to 560, where the bottle came in. The next act starts 0.1 s after
                // this slide ends.
                juggler.tween(oilBottle, 0.5).animate(eng::TweenProperty::X, oilBottle->x + 200);
                juggler.delayCall(*this, 0.6, [this] { nextAct(); });
                break;
            default:
                break;
        }
    } else if (name == "dish") {
        dish->init();
        dish->show();
    } else if (name == "fry") {
        sound.playSound(SoundMgr::SOUND_FRYPAN_OIL, 2);
        for (MeatObj* m : vMeat) {
            // Spreads the starts so that the pieces do not fry in step: a draw of 0.25 gives a
            // delay of 0.5 s.
            const double delay = eng::Random::shared().next() * FRY_START_WITHIN;
            juggler.delayCall(*m, delay, [m] { m->init(); });
        }
        // Counted from the start of the act and not from the last piece, so a piece that begins
        // after 0.5 s has 8.5 s left.
        juggler.delayCall(*this, FRY_TIME, [this] { nextAct(); });
    }
}

}  // namespace lumo
