/*
 * Takes a dish from sauce to last bite: a tap on the ladle pours, the host opens the decoration
 * menu, toppings are added and dragged, and everything is then drawn into one texture that bites
 * erase. The order matters: rendering must fill the texture before setMoveEvent, because the map
 * of remaining food is read from its pixels. The hint arrow serves both the first bite and the
 * cookie, so each use first drops the tweens of the other. Calling init clears all of this for a
 * new dish.
 */
#include "game/objects/FinishedDish.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "engine/runner/Trace.h"
#include "engine/services/Haptic.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/RenderTexture.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {
// A common topping lands here plus 0 to 19 each way, so x is 190 to 209 and y is 290 to 309.
constexpr float TOPPING_X = 190, TOPPING_Y = 290;
constexpr float BITE_HINT_X = 240, BITE_HINT_Y = 300;
// The 480 by 800 picture gives 30 columns and 50 rows, or 1500 cells.
constexpr int FOOD_CELL = 16, FOOD_COLUMNS = 480 / FOOD_CELL, FOOD_ROWS = 800 / FOOD_CELL;
// The food counts as eaten with this share of it left: the last crumbs are hard to find.
constexpr float FOOD_EATEN = 0.12f;
constexpr float COOKIE_HINT_LIFT = 62, COOKIE_HINT_BOB = 10;

std::unique_ptr<eng::Image> picture(eng::TextureAtlas* atlas, const std::string& texture,
                                    const std::string& name, bool touchable = true) {
    auto img = std::make_unique<eng::Image>(Assets::texture(atlas, texture));
    img->name = name;
    img->touchable = touchable;
    return img;
}
}  // namespace

int FinishedDish::scatter() {
    return static_cast<int>(eng::Random::shared().next() * 20);
}

// Children are stacked in the order they are added: the baked picture lies over food and sauce,
// and the toppings lie over the baked picture. Moving an addChild call changes what covers what.
FinishedDish::FinishedDish(CookingHost& game, Look look)
    : _inGame(game), _ladleFrame(look.ladleFrame) {
    name = look.objName;
    visible = false;
    eng::TextureAtlas* deco = Assets::getAtlasDeco();

    auto t = std::make_unique<eng::MovieClip>(std::move(look.design));
    t->name = "dishT";
    t->setScale(1.25f);
    dishT = addChild(std::move(t));

    auto f = std::make_unique<eng::Image>(std::move(look.food));
    f->name = "food";
    food = addChild(std::move(f));
    auto s = std::make_unique<eng::Image>(std::move(look.sauce));
    s->name = "sauce";
    sauce = addChild(std::move(s));

    renderTexture = std::make_shared<eng::RenderTexture>(480, 800);
    auto r = std::make_unique<eng::Image>(renderTexture);
    r->name = "renderImg";
    renderImg = addChild(std::move(r));

    auto d = std::make_unique<eng::Sprite>();
    d->name = "decoObj";
    decoObj = addChild(std::move(d));
    auto fr = std::make_unique<eng::Sprite>();
    fr->name = "dishFront";
    fr->touchable = false;
    front = addChild(std::move(fr));

    // Beside the dish on the table, clear of the ending screen's buttons.
    addChild(picture(deco, "decoEtc00000", "decoEtc0", false))->setPosition(6, 462);
    addChild(picture(deco, "decoEtc10000", "decoEtc1", false))->setPosition(128, 470);

    auto c = std::make_unique<eng::MovieClip>(Assets::frames(deco, "decoCookie"));
    c->name = "cookie";
    c->loop = false;
    c->pause();
    c->setPosition(362, 462);
    cookie = addChild(std::move(c));

    auto arrow = picture(Assets::getAtlas2(), "touchArrow0000", "touchArrow", false);
    arrow->alignPivotCenter();
    arrow->setPosition(240, 300);
    arrow->visible = false;
    touchArrow = addChild(std::move(arrow));

    auto h = std::make_unique<eng::MovieClip>(Assets::frames(deco, "handle"));
    h->name = "handle";
    h->pause();
    h->alignPivotCenter();
    h->setPosition(LADLE_START_X, LADLE_Y);
    handle = addChild(std::move(h));

    // The bite stamp is not added to the display tree. It is kept here and drawn into the texture,
    // where the erase mode cuts its shape out.
    eat = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), "eat0000"));
    eat->name = "eat";
    eat->alignPivotCenter();
    eat->blendMode = eng::BlendMode::Erase;
}

FinishedDish::~FinishedDish() = default;

void FinishedDish::init() {
    auto& juggler = eng::Juggler::main();
    // Steps of an earlier pour may still be waiting; they would open the decoration menu in the
    // middle of the new dish.
    juggler.cancelCalls(*this);
    juggler.removeTweens(handle);
    juggler.removeTweens(touchArrow);
    removeMoveEvent();
    // The drag listeners are stored with raw topping pointers, so they must come off before the
    // toppings below are removed.
    destroyEvent();
    _idleCue.stop();
    for (eng::Image* topping : vDeco)
        eng::EventDispatcher::destroyWhenIdle(decoObj->removeChild(topping));
    vDeco.clear();

    visible = true;
    dishT->setCurrentFrame(0);
    food->visible = true;
    sauce->visible = false;
    sauce->alpha = 1;
    cookie->setCurrentFrame(0);
    renderTexture->clear();
    decoObj->visible = true;
    touchArrow->visible = false;
    resetDish();

    handle->visible = true;
    handle->alpha = 1;
    handle->touchable = true;
    handle->rotation = 0;
    handle->setCurrentFrame(_ladleFrame);
    handle->setPosition(LADLE_START_X, LADLE_Y);
    juggler.tween(handle, LADLE_IN).moveTo(LADLE_X, LADLE_Y);
    if (_handleListener) handle->removeEventListener(eng::TouchEvent::TOUCH, _handleListener);
    _handleListener = 0;
    // The ladle takes touches once its slide is over, so a tap cannot start the pouring tween
    // while the slide still moves it.
    juggler.delayCall(*this, LADLE_IN, [this] {
        _handleListener = handle->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
            if (!static_cast<eng::TouchEvent&>(e).getTouch(handle, eng::TouchPhase::Began)) return;
            _idleCue.taken();
            pour();
        });
        _idleCue.watch(handle);
    });
}

void FinishedDish::pour() {
    // Dropping the listener first means that a second tap cannot start a second pour.
    handle->removeEventListener(eng::TouchEvent::TOUCH, _handleListener);
    _handleListener = 0;
    auto& juggler = eng::Juggler::main();
    juggler.tween(handle, 0.2).rotateTo(-1).animate(eng::TweenProperty::X, 300);
    // The tilt takes 0.2 s, so the pouring frame and the sauce start just after it. The menu
    // follows 0.6 s later, when the 0.5 s sauce fade is done: about 0.82 s after the tap.
    juggler.delayCall(*this, 0.22, [this] {
        auto& j = eng::Juggler::main();
        handle->setCurrentFrame(1);
        j.tween(handle, 0.5).animate(eng::TweenProperty::X, 100);
        sauce->visible = true;
        sauce->alpha = 0;
        j.tween(sauce, 0.5).fadeTo(1);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_SOURCE_QUICK_DROP);
        j.delayCall(*this, 0.6, [this] {
            eng::Juggler::main().tween(handle, 0.3).fadeTo(0);
            // The ladle stays in the tree after fading out; without this it would still catch
            // touches meant for what lies under it.
            handle->touchable = false;
            _inGame.showDecoMenu();
        });
    });
}

// The dish itself gets the first chance to use the name. If it declines, the last character of the
// name and a four-digit index make the texture: "deco5" with 3 becomes "decoObj50003". The name
// must therefore not be empty.
void FinishedDish::setDeco(const std::string& name, int index) {
    if (!applyDeco(name, index)) {
        char frame[8];
        std::snprintf(frame, sizeof frame, "%04d", index);
        // Two separate statements fix which random draw goes to x and which to y; inside one
        // call's arguments the order would be open.
        const int r = scatter();
        const int s = scatter();
        addTopping("decoObj" + name.substr(name.size() - 1) + frame, TOPPING_X + r, TOPPING_Y + s);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_ppok_LOW);
}

// decoObj owns the picture, while vDeco and the drag listeners keep raw pointers to it. Whoever
// removes a topping has to clear both.
void FinishedDish::addTopping(const std::string& texture, float x, float y) {
    auto img = picture(Assets::getAtlasDeco(), texture, texture);
    img->setPosition(x, y);
    eng::Image* topping = decoObj->addChild(std::move(img));
    vDeco.push_back(topping);
    _dragListeners.emplace_back(
        topping, topping->addEventListener(eng::TouchEvent::TOUCH, [this, topping](eng::Event& e) {
            onToppingTouch(e, topping);
        }));
}

void FinishedDish::onToppingTouch(eng::Event& event, eng::Image* topping) {
    auto& te = static_cast<eng::TouchEvent&>(event);
    if (te.getTouch(topping, eng::TouchPhase::Began)) {
        // The last child is on top, so the touched topping comes to the front before it is
        // dragged.
        decoObj->setChildIndex(topping, decoObj->numChildren() - 1);
    } else if (const eng::Touch* t = te.getTouch(topping, eng::TouchPhase::Moved)) {
        const eng::Point d = t->getMovement(this);
        topping->x += d.x;
        topping->y += d.y;
    }
}

// Food, sauce and toppings are drawn in their stacking order, each before it is hidden. Afterwards
// the toppings exist as pixels alone: vDeco is empty, toppingCount gives 0 and nothing can be
// dragged.
void FinishedDish::rendering() {
    destroyEvent();
    renderTexture->draw(*food);
    renderTexture->draw(*sauce);
    food->visible = false;
    sauce->visible = false;
    renderTexture->draw(*decoObj);
    for (eng::Image* topping : vDeco)
        eng::EventDispatcher::destroyWhenIdle(decoObj->removeChild(topping));
    vDeco.clear();
    decoObj->visible = false;
}

void FinishedDish::destroy() {
    destroyEvent();
    _idleCue.stop();
}

// Must run while the toppings are still alive, as it calls each of them to remove its listener.
void FinishedDish::destroyEvent() {
    for (auto [topping, id] : _dragListeners)
        topping->removeEventListener(eng::TouchEvent::TOUCH, id);
    _dragListeners.clear();
}

void FinishedDish::setMoveEvent() {
    // Removing first keeps a repeated call from connecting a second bite listener, which would
    // count each touch twice.
    removeMoveEvent();
    _biteListener =
        renderImg->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { onBite(e); });
    _cookieListener =
        cookie->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { onCookie(e); });
    mapFood();
    auto& juggler = eng::Juggler::main();
    juggler.removeTweens(touchArrow);
    touchArrow->setPosition(BITE_HINT_X, BITE_HINT_Y);
    touchArrow->visible = true;
    touchArrow->alpha = 1;
    // The hint fades out by itself in 2 s, and being owned by the dish the tween goes with it.
    juggler.tween(touchArrow, 2, eng::Ease::CircIn)
        .fadeTo(0)
        .onComplete([this] { touchArrow->visible = false; })
        .ownedBy(*this);
}

void FinishedDish::removeMoveEvent() {
    if (_biteListener) renderImg->removeEventListener(eng::TouchEvent::TOUCH, _biteListener);
    if (_cookieListener) cookie->removeEventListener(eng::TouchEvent::TOUCH, _cookieListener);
    _biteListener = _cookieListener = 0;
    hideTouchArrow();
}

void FinishedDish::hideTouchArrow() {
    eng::Juggler::main().removeTweens(touchArrow);
    touchArrow->visible = false;
}

void FinishedDish::onBite(eng::Event& event) {
    const eng::Touch* t =
        static_cast<eng::TouchEvent&>(event).getTouch(renderImg, eng::TouchPhase::Began);
    if (!t) return;
    // The touch is turned into the picture's own coordinates, which are also the texture's, so the
    // hole appears under the finger.
    _point = renderImg->globalToLocal({t->globalX, t->globalY});
    eat->setPosition(_point.x, _point.y);
    renderTexture->draw(*eat);
    eng::Haptic::shared().pulse("bite", 0.02);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_ppok_LOW);
    biteSound();
    eatFood(_point);
}

// Looks at one pixel per cell, its centre: x runs from 8 to 472 and y from 8 to 792. A cell counts
// as food if that pixel is not fully transparent. Cells beyond the edge of a smaller picture are
// left out.
void FinishedDish::mapFood() {
    const eng::BitmapData picture = renderTexture->toBitmapData();
    _food.assign(FOOD_COLUMNS * FOOD_ROWS, false);
    _foodAtStart = 0;
    for (int row = 0; row < FOOD_ROWS; ++row)
        for (int col = 0; col < FOOD_COLUMNS; ++col) {
            const int x = col * FOOD_CELL + FOOD_CELL / 2, y = row * FOOD_CELL + FOOD_CELL / 2;
            if (x >= picture.width() || y >= picture.height()) continue;
            if ((picture.getPixel32(x, y) >> 24) == 0) continue;
            _food[row * FOOD_COLUMNS + col] = true;
            ++_foodAtStart;
        }
    _foodLeft = _foodAtStart;
}

void FinishedDish::eatFood(eng::Point at) {
    // Zero means either that there was no food or that the end was already reached; both keep the
    // cookie hint from being started again.
    if (_foodLeft == 0) return;
    // The stamp's ragged edge takes about a tenth off each side.
    const float halfW = eat->width() * 0.4f, halfH = eat->height() * 0.4f;
    for (int row = 0; row < FOOD_ROWS; ++row)
        for (int col = 0; col < FOOD_COLUMNS; ++col) {
            const float x = col * FOOD_CELL + FOOD_CELL / 2.0f;
            const float y = row * FOOD_CELL + FOOD_CELL / 2.0f;
            auto cell = _food.begin() + row * FOOD_COLUMNS + col;
            // A cell is eaten when its centre is within 40% of the stamp's size on each side: a
            // stamp 100 wide takes centres up to 40 left or right of the touch. Cells already
            // eaten are skipped, so overlapping bites do not count twice.
            if (!*cell || std::abs(x - at.x) > halfW || std::abs(y - at.y) > halfH) continue;
            *cell = false;
            --_foodLeft;
        }
    // With 1000 cells at the start, 121 left goes on and 119 left ends the meal.
    if (_foodLeft > _foodAtStart * FOOD_EATEN) return;
    // The remaining crumbs are written off; onCookie reads this zero as the sign that the arrow is
    // at the cookie.
    _foodLeft = 0;
    if (cookie->currentFrame() == 0) pointAtCookie();
}

void FinishedDish::pointAtCookie() {
    eng::Trace::emit("cookieHint");
    auto& juggler = eng::Juggler::main();
    // The bite hint may still be fading; its tween would make the arrow transparent and hide it at
    // the end.
    juggler.removeTweens(touchArrow);
    touchArrow->alpha = 1;
    touchArrow->visible = true;
    const eng::Rectangle c = cookie->getBounds(this);
    touchArrow->setPosition(c.x + c.width / 2, c.y + c.height / 2 - COOKIE_HINT_LIFT);
    bob(true);
}

// Each tween starts the opposite one when it completes, so the arrow swings between 62 and 52
// above the cookie's centre until it is hidden. The rest height is worked out anew each time, so
// the swings do not add up to a drift.
void FinishedDish::bob(bool down) {
    if (!touchArrow->visible) return;
    const eng::Rectangle c = cookie->getBounds(this);
    const float rest = c.y + c.height / 2 - COOKIE_HINT_LIFT;
    eng::Juggler::main()
        .tween(touchArrow, 0.45, eng::Ease::EaseInOut)
        .animate(eng::TweenProperty::Y, down ? rest + COOKIE_HINT_BOB : rest)
        .onComplete([this, down] { bob(!down); })
        .ownedBy(*this);
}

void FinishedDish::onCookie(eng::Event& event) {
    if (!static_cast<eng::TouchEvent&>(event).getTouch(cookie, eng::TouchPhase::Began)) return;
    // Frame 0 is the whole cookie, so a cracked one gives no second toast.
    if (cookie->currentFrame() != 0) return;
    cookie->setCurrentFrame(1);
    eng::Haptic::shared().pulse("cookie", 0.05);
    // While food is left, the arrow may be the bite hint, which has to stay.
    if (_foodLeft == 0) hideTouchArrow();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_EAT_COOKIE1);
    _inGame.showToast();
}

}  // namespace lumo
