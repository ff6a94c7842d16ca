/*
 * Runs the plate of pork pieces that the player empties with the tongs. The order of use is
 * setTongs(), init() to lay everything out, then show() to slide it in and, once it has arrived,
 * start listening for drags. While dragging, onTongs() switches _actType between 1 (empty tongs,
 * ready to pick) and 2 (holding a piece), and _idx counts down to the next piece. When the last
 * piece has been dropped, leave() slides the plate and tongs out and then calls the owner back.
 */
#include "game/objects/TangDishObj.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"

namespace lumo {

namespace {
constexpr float DISH_X = -15, DISH_Y = 60;
constexpr float TONGS_X = 350, TONGS_Y = 170;
struct Rest {
    float x, y, angle;
};
// Resting places on the plate, drawn in index order (the last on top).
constexpr std::array<Rest, TangDishObj::PIECES> REST = {{{30, 110, -0.3f},
                                                         {75, 100, 0.2f},
                                                         {120, 108, -0.1f},
                                                         {40, 140, 0.4f},
                                                         {88, 136, -0.35f},
                                                         {135, 140, 0.15f},
                                                         {62, 120, 0.6f},
                                                         {108, 122, -0.5f}}};
}  // namespace

TangDishObj::TangDishObj(std::function<void()> callback) : _callback(std::move(callback)) {
    name = "tangDish";
    visible = false;
    // Fully transparent and not touchable: it serves only as the drop area whose bounds onTongs()
    // tests, and it cannot take touches away from the tongs.
    auto hit = std::make_unique<eng::Quad>(260, 70, 0xFFFFFF);
    hit->name = "hitRect";
    hit->alpha = 0;
    hit->touchable = false;
    hit->setPosition(110, 260);
    _hitRect = addChild(std::move(hit));
    auto d = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), "dish0000"));
    d->name = "_dish";
    d->touchable = false;
    _dish = addChild(std::move(d));
    for (int i = 0; i < PIECES; ++i) {
        auto m = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas3(), "dishMeat0000"));
        m->name = "dishMeat";
        m->touchable = false;
        m->alignPivotCenter();
        vMeat[i] = addChild(std::move(m));
    }
}

// The handler on the tongs captures this object, so it has to come off before the object goes. The
// tongs must still exist here if a handler is registered.
TangDishObj::~TangDishObj() {
    listen(false);
}

void TangDishObj::setTongs(eng::MovieClip* t) {
    tongs = t;
}

void TangDishObj::init() {
    auto& juggler = eng::Juggler::main();
    // A delayed step left from an earlier round would otherwise switch listening on or call back
    // in the middle of the new one.
    juggler.cancelCalls(*this);
    listen(false);
    _dish->setPosition(DISH_X, DISH_Y);
    for (int i = 0; i < PIECES; ++i) {
        vMeat[i]->visible = true;
        vMeat[i]->setPosition(REST[i].x, REST[i].y);
        vMeat[i]->rotation = REST[i].angle;
    }
    tongs->setCurrentFrame(0);
    tongs->setPosition(TONGS_X, TONGS_Y);
    _actType = 0;
    // Picking starts at the highest index because that piece was added last and lies on top.
    _idx = PIECES - 1;
}

void TangDishObj::show() {
    visible = true;
    auto& juggler = eng::Juggler::main();
    // Takes the current x as the goal, so init() must have set the resting places first. The
    // tongs, for example, jump from 350 to 950 and glide back to 350.
    auto slideIn = [&](eng::DisplayObject* o, float from, double time) {
        const float x = o->x;
        o->x = x + from;
        juggler.tween(o, time, eng::Ease::CircOut).animate(eng::TweenProperty::X, x);
    };
    slideIn(_dish, -300, 0.3);
    for (eng::Image* m : vMeat) slideIn(m, -300, 0.3);
    slideIn(tongs, 600, 0.6);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DISH_CHANGE);
    // 0.7 s is longer than the slowest slide (0.6 s), so a drag cannot compete with the tween for
    // the tongs' x.
    juggler.delayCall(*this, 0.7, [this] {
        _actType = 1;
        listen(true);
    });
}

void TangDishObj::destroy() {
    visible = false;
    _idleCue.stop();
}

// Removes the earlier handler first, so repeated calls with true still leave a single one. A
// _listener of 0 means that none is registered.
void TangDishObj::listen(bool on) {
    if (_listener && tongs) tongs->removeEventListener(eng::TouchEvent::TOUCH, _listener);
    _listener = 0;
    _idleCue.stop();
    if (!on) return;
    _listener =
        tongs->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { onTongs(e); });
    _idleCue.watch(tongs);
}

void TangDishObj::onTongs(eng::Event& event) {
    const eng::Touch* t =
        static_cast<eng::TouchEvent&>(event).getTouch(tongs, eng::TouchPhase::Moved);
    if (!t) return;
    const eng::Point d = t->getMovement(this);
    tongs->x += d.x;
    tongs->y += d.y;
    // The pivot is the point of the tongs that is tested against both the plate and the drop area.
    const eng::Point tip = tongs->localToGlobal({tongs->pivotX, tongs->pivotY});
    auto& sound = SoundMgr::getInstance();
    if (_actType == 1 && _dish->getBounds(nullptr).contains(tip)) {
        tongs->setCurrentFrame(1);
        vMeat[_idx]->visible = false;
        --_idx;
        _actType = 2;
        sound.playSound(SoundMgr::SOUND_ppok_HIGH);
    } else if (_actType == 2 && _hitRect->getBounds(nullptr).contains(tip)) {
        tongs->setCurrentFrame(0);
        sound.playSound(SoundMgr::SOUND_WATER_IN);
        // _idx was lowered at the pick: after the eighth piece it is -1, and state 0 then blocks
        // further picks and drops while leave() is pending.
        if (_idx >= 0) {
            _actType = 1;
        } else {
            _actType = 0;
            eng::Juggler::main().delayCall(*this, 0.4, [this] { leave(); });
        }
    }
}

// The pieces need no tween, as they have all been hidden by now. The callback waits 0.5 s, so the
// 0.3 s slides are over when it runs.
void TangDishObj::leave() {
    listen(false);
    auto& juggler = eng::Juggler::main();
    juggler.tween(tongs, 0.3, eng::Ease::CircOut).animate(eng::TweenProperty::X, 700);
    juggler.tween(_dish, 0.3, eng::Ease::CircOut).animate(eng::TweenProperty::X, -300);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DISH_ON);
    juggler.delayCall(*this, 0.5, [this] {
        if (_callback) _callback();
    });
}

}  // namespace lumo
