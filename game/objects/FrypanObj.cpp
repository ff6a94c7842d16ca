#include "game/objects/FrypanObj.h"

#include <algorithm>
#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "engine/runner/Trace.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"
#include "game/objects/DishObj.h"
#include "game/objects/MenuObjRange.h"
#include "game/objects/maker/PhisicsWorld.h"

namespace lumo {

namespace {

constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180;
// Where the wok's contents are centred: the middle of the cavity.
constexpr float kMidX = 236;
constexpr float kMidY = 358;
constexpr float kLidY = 179;
constexpr float kLidUpY = 79;
constexpr float kToolInX = 540;
constexpr float kToolOutX = 600;

eng::Juggler& juggler() {
    return eng::Juggler::main();
}

void playSound(const char* cls) {
    if (cls) SoundMgr::getInstance().playSound(cls);
}

void restart(eng::MovieClip* clip) {
    clip->visible = true;
    clip->stop();
    clip->play();
}

void halt(eng::MovieClip* clip) {
    clip->stop();
    clip->visible = false;
}

}  // namespace

// A container brought to the wok, tilted to pour and taken away again.
struct FrypanObj::Pour {
    const char* name;
    float x, y;
    const char* capSound;
    float angle;  // degrees, negative counter-clockwise
    const char* pourSound;
};

const FrypanObj::Pour* FrypanObj::pourOf(const std::string& name) {
    using S = SoundMgr;
    static const Pour table[] = {
        {"soy", 365, 185, S::SOUND_CAP_OPEN_HIGH, -100, S::SOUND_WATER_POUR_LOW},
        {"soy2", 365, 185, S::SOUND_CAP_OPEN_HIGH, -100, S::SOUND_WATER_POUR_LOW},
        {"sugar", 365, 205, nullptr, -100, S::SOUND_POWDER_DROP},
        {"chup", 365, 220, S::SOUND_CAP_OPEN_LOW, -120, S::SOUND_WATER_POUR_LOW},
        {"oil", 365, 205, nullptr, -100, S::SOUND_WATER_DROP},
        {"oil2", 365, 205, nullptr, -100, S::SOUND_WATER_DROP},
        {"oyster", 365, 180, S::SOUND_CAP_OPEN_HIGH, -140, S::SOUND_KECHUP_SOURCE},
        {"water", 395, 120, nullptr, -45, S::SOUND_WATER_POUR},
        {"starch", 355, 224, nullptr, -45, S::SOUND_WATER_POUR_LOW},
        {"jang", 79, 224, nullptr, 75, S::SOUND_SOURCE_QUICK_DROP},
    };
    for (const Pour& p : table)
        if (name == p.name) return &p;
    return nullptr;
}

std::deque<std::string> FrypanObj::plan(int scene) {
    switch (scene) {
        case 2: {
            std::deque<std::string> p = {"power", "oil", "dish", "paddle", "jang"};
            for (int i = 0; i < 8; ++i) p.push_back("dishNext");
            for (const char* a : {"soy", "sugar", "oyster", "water", "paddle2"}) p.push_back(a);
            return p;
        }
        case 6:
            return {"water", "power", "dishNoodle", "tongs"};
        case 7:
            return {"coverOpen", "starch", "paddle3", "oil2"};
        case 14:
            return {"power", "water",    "sugar",    "soy2",     "chup",    "starch",    "paddle4",
                    "dish",  "dishNext", "dishNext", "dishNext", "paddle5", "coverClose"};
        default:
            return {};
    }
}

FrypanObj::FrypanObj(CookingHost& game, MenuObjRange& menu) : _inGame(game), _menu(menu) {
    name = "frypanObj";
    visible = false;
    build();
}

FrypanObj::~FrypanObj() {
    detachTap();
    detachStirring();
}

eng::Image* FrypanObj::image(const std::string& texture, const char* fieldName) {
    auto img = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), texture));
    img->name = fieldName;
    return addChild(std::move(img));
}

eng::MovieClip* FrypanObj::clip(const std::string& base, const char* fieldName, float fps,
                                bool loop) {
    auto c = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlas(), base), fps);
    c->name = fieldName;
    c->loop = loop;
    c->stop();
    eng::MovieClip* raw = addChild(std::move(c));
    juggler().add(raw);
    return raw;
}

void FrypanObj::centreOnWok(eng::DisplayObject* picture) {
    picture->alignPivotCenter();
    picture->setPosition(kMidX, kMidY);
    picture->touchable = false;
}

void FrypanObj::build() {
    body = image("panT0000", "body");
    body->setPosition(62, 177);
    body->touchable = false;
    oil = image("oil0000", "oil");
    centreOnWok(oil);
    oilBubble = clip("oilBubble", "oilBubble", 24, true);
    centreOnWok(oilBubble);
    oilBottle = image("oilBottle0000", "oilBottle");
    oilBottle->pivotX = 45;
    oilBottle->pivotY = 130;
    eng::Random& random = eng::Random::shared();
    for (int i = 0; i < MEAT_COUNT; ++i) {
        eng::MovieClip* piece = clip("mMeat", "mMeat", 12, false);
        piece->alignPivotCenter();
        piece->touchable = false;
        piece->setScale(0.7f + 0.4f * static_cast<float>(random.next()));
        if (random.next() < 0.5) piece->scaleX = -piece->scaleX;
        vMeat.push_back(piece);
    }
    jang = image("jang0000", "jang");
    centreOnWok(jang);
    jangBowl = clip("jangDish", "jangBowl", 30, false);
    jangBowl->alignPivotCenter();
    jangDrop = clip("mJang", "jangDrop", 30, false);
    jangDrop->setPosition(112, 232);
    jangDrop->touchable = false;
    for (int i = 0; i < 8; ++i) {
        char tex[24];
        std::snprintf(tex, sizeof tex, "dishMat%04d", i + 1);
        dishMat[i] = image(tex, "dishMat");
        centreOnWok(dishMat[i]);
    }
    soy = image("soy0000", "soy");
    centreOnWok(soy);
    sugar = image("sugar0000", "sugar");
    centreOnWok(sugar);
    chup = image("chup0000", "chup");
    centreOnWok(chup);
    oyster = image("oyster0000", "oyster");
    centreOnWok(oyster);
    oysterBottle = clip("oysterBottle", "oysterBottle", 12, false);
    oysterBottle->pivotX = 45;
    oysterBottle->pivotY = 70;
    mixMat = image("mixMat0000", "mixMat");
    centreOnWok(mixMat);
    noodle = image("noodle0000", "noodle");
    centreOnWok(noodle);
    compNoodle = image("compNoodle0000", "compNoodle");
    centreOnWok(compNoodle);
    compJang = clip("compJang", "compJang", 12, false);
    centreOnWok(compJang);
    for (int i = 0; i < 3; ++i) {
        char tex[24];
        std::snprintf(tex, sizeof tex, "jangMat%04d", i);
        compMat[i] = image(tex, "compMat");
        centreOnWok(compMat[i]);
    }
    starch = image("starch0000", "starch");
    centreOnWok(starch);
    water = clip("water", "water", 12, false);
    centreOnWok(water);
    waterBottle = image("waterBottle0000", "waterBottle");
    waterBottle->pivotX = 100;
    waterBottle->pivotY = 50;
    waterDrop = clip("mWater", "waterDrop", 30, true);
    waterDrop->setPosition(218, 150);
    waterDrop->touchable = false;
    sugarBottle = image("sugarBottle0000", "sugarBottle");
    sugarBottle->pivotX = 45;
    sugarBottle->pivotY = 70;
    sugarDrop = clip("mSugar", "sugarDrop", 24, true);
    sugarDrop->setPosition(256, 214);
    sugarDrop->touchable = false;
    soyBottle = clip("soyBottle", "soyBottle", 12, false);
    soyBottle->pivotX = 45;
    soyBottle->pivotY = 130;
    soyDrop = clip("mSoy", "soyDrop", 24, false);
    soyDrop->setPosition(210, 204);
    soyDrop->touchable = false;
    chupBottle = clip("chupBottle", "chupBottle", 12, false);
    chupBottle->pivotX = 40;
    chupBottle->pivotY = 120;
    chupDrop = clip("chupDrop", "chupDrop", 24, false);
    chupDrop->setPosition(234, 272);
    chupDrop->touchable = false;
    mixJang = image("mixJang0000", "mixJang");
    centreOnWok(mixJang);
    bubbleObj = clip("bubbleObj", "bubbleObj", 30, true);
    centreOnWok(bubbleObj);
    waterBubble = clip("waterBubble", "waterBubble", 30, true);
    centreOnWok(waterBubble);
    tangMix = image("tangMix0000", "tangMix");
    centreOnWok(tangMix);
    for (int i = 0; i < 4; ++i) {
        char tex[24];
        std::snprintf(tex, sizeof tex, "tangRollMat%04d", i);
        tangRollMat[i] = image(tex, "tangRollMat");
        centreOnWok(tangRollMat[i]);
    }
    tangBubble = clip("tangBubble", "tangBubble", 30, true);
    centreOnWok(tangBubble);
    dishObj = addChild(std::make_unique<DishObj>([this](int load) { putDishHandler(load); }));
    dishObj->setPosition(150, 220);
    oil2Bottle = image("oil2Bottle0000", "oil2Bottle");
    oil2Bottle->pivotX = 45;
    oil2Bottle->pivotY = 130;
    oilDrop = clip("oilDrop", "oilDrop", 24, false);
    oilDrop->x = 212;
    oilDrop->touchable = false;
    starchDish = image("starchDish0000", "starchDish");
    starchDish->alignPivotCenter();
    starchDrop = clip("mStarch", "starchDrop", 30, true);
    starchDrop->setPosition(262, 228);
    starchDrop->touchable = false;
    phisicsWorld = addChild(std::make_unique<PhisicsWorld>(PhisicsWorld::PAN_BOWL, 60, 108, 265));
    bodyB = image("panB0000", "bodyB");
    bodyB->setPosition(62, 177);
    bodyB->touchable = false;
    cover = image("panCap0000", "cover");
    cover->setPosition(62, kLidY);
    spin = clip("spin", "spin", 30, true);
    centreOnWok(spin);
    paddle = image("paddle0000", "paddle");
    paddle->pivotX = 50;
    paddle->pivotY = 200;
    tongs = image("tongs0000", "tongs");
    tongs->pivotX = 50;
    tongs->pivotY = 200;
}

void FrypanObj::init() {
    juggler().cancelCalls(*this);
    detachTap();
    detachStirring();
    flashOff();
    visible = true;
    for (const auto& child : children()) {
        eng::DisplayObject* c = child.get();
        if (c == body || c == bodyB || c == dishObj || c == phisicsWorld) continue;
        juggler().removeTweens(c);
        c->visible = false;
    }
    for (auto* clipOf : {oilBubble, jangBowl, jangDrop, oysterBottle, compJang, water, waterDrop,
                         sugarDrop, soyBottle, soyDrop, chupBottle, chupDrop, bubbleObj,
                         waterBubble, tangBubble, oilDrop, starchDrop, spin})
        clipOf->stop();
    starch->rotation = 0;
    for (auto* mat : tangRollMat) mat->rotation = 0;
    mixJang->setScale(1);
    for (auto* piece : vMeat) piece->setCurrentFrame(0);
    dishObj->init();
}

void FrypanObj::ready(int scene) {
    _nowMenu = scene;
    _actArray = plan(scene);
    nextAct();
}

void FrypanObj::nextAct() {
    if (_actArray.empty()) {
        _inGame.clearScene();
        return;
    }
    std::string next = _actArray.front();
    _actArray.pop_front();
    act(next, 0);
}

void FrypanObj::destroy() {
    visible = false;
    detachTap();
    detachStirring();
    waterBubble->stop();
    bubbleObj->stop();
}

// --- gestures ---

void FrypanObj::attachTap(eng::DisplayObject* target) {
    detachTap();
    _tapTarget = target;
    _tapListener = target->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        if (static_cast<eng::TouchEvent&>(e).getTouch(_tapTarget, eng::TouchPhase::Began))
            act(_nowType, 1);
    });
}

void FrypanObj::detachTap() {
    if (_tapListener) _tapTarget->removeEventListener(eng::TouchEvent::TOUCH, _tapListener);
    _tapListener = 0;
    _tapTarget = nullptr;
}

void FrypanObj::attachStirring(eng::DisplayObject* tool, bool physics) {
    detachStirring();
    _tool = tool;
    _toolListener = tool->addEventListener(eng::TouchEvent::TOUCH, [this, physics](eng::Event& e) {
        if (physics)
            actPhisicsHandler(e);
        else
            touchHandler(e);
    });
}

void FrypanObj::detachStirring() {
    if (_toolListener) _tool->removeEventListener(eng::TouchEvent::TOUCH, _toolListener);
    _toolListener = 0;
    _tool = nullptr;
}

bool FrypanObj::insideWok(const eng::DisplayObject* tool) const {
    return body->getBounds(this).contains({tool->x, tool->y});
}

void FrypanObj::touchHandler(eng::Event& e) {
    auto& te = static_cast<eng::TouchEvent&>(e);
    eng::DisplayObject* tool = _tool;
    if (te.getTouch(tool, eng::TouchPhase::Began)) {
        if (spin->visible) halt(spin);
        return;
    }
    if (te.getTouch(tool, eng::TouchPhase::Ended)) return;
    const eng::Touch* moved = te.getTouch(tool, eng::TouchPhase::Moved);
    if (!moved) return;
    eng::Point d = moved->getMovement(this);
    tool->x += d.x;
    tool->y += d.y;
    if (!insideWok(tool)) return;
    ++_spinCnt;
    countMove();
    if (_spinCnt % 30 == 1) hookSound();
}

void FrypanObj::actPhisicsHandler(eng::Event& e) {
    auto& te = static_cast<eng::TouchEvent&>(e);
    eng::DisplayObject* tool = _tool;
    if (te.getTouch(tool, eng::TouchPhase::Began)) {
        phisicsWorld->act(PhisicsWorld::BEGAN, static_cast<int>(tool->x),
                          static_cast<int>(tool->y));
        if (spin->visible) halt(spin);
        return;
    }
    if (te.getTouch(tool, eng::TouchPhase::Ended)) {
        phisicsWorld->act(PhisicsWorld::ENDED);
        return;
    }
    const eng::Touch* moved = te.getTouch(tool, eng::TouchPhase::Moved);
    if (!moved) return;
    eng::Point d = moved->getMovement(this);
    tool->x += d.x;
    tool->y += d.y;
    if (!insideWok(tool)) return;
    ++_spinCnt;
    if (_spinCnt == 180)
        for (auto* piece : vMeat) piece->setCurrentFrame(1);
    if (_spinCnt == 240) act("paddle", 1);
    phisicsWorld->act(PhisicsWorld::MOVED, static_cast<int>(tool->x), static_cast<int>(tool->y));
}

void FrypanObj::countMove() {
    const int n = _spinCnt;
    if (_nowType == "paddle2") {
        if (n == 140)
            act("paddle2", 2);
        else
            mixJang->setScale(0.3f + static_cast<float>(n) / 140 * 0.9f);
    } else if (_nowType == "tongs") {
        if (n == 140)
            act("tongs", 1);
        else
            noodle->rotation += 0.01f;
    } else if (_nowType == "paddle3") {
        if (n == 100) compJang->setCurrentFrame(1);
        if (n == 240) act("paddle3", 1);
        starch->rotation += 0.01f;
        starch->alpha = std::max(0.0f, starch->alpha - 0.01f);
        compJang->rotation += 0.02f;
        compMat[0]->rotation += 0.01f;
        compMat[1]->rotation += 0.03f;
        compMat[2]->rotation += 0.04f;
    } else if (_nowType == "paddle4") {
        if (n == 100) act("paddle4", 1);
    } else if (_nowType == "paddle5") {
        tangMix->rotation += 0.02f;
        const float turns[] = {0.01f, 0.05f, 0.04f, 0.03f};
        for (int i = 0; i < 4; ++i) tangRollMat[i]->rotation += turns[i];
        if (n == 240) act("paddle5", 1);
    }
}

void FrypanObj::hookSound() const {
    playSound(eng::Random::shared().next() < 0.5 ? SoundMgr::SOUND_HOOK_IN
                                                 : SoundMgr::SOUND_HOOK_OUT);
}

// --- the plate ---

void FrypanObj::putDishHandler(int load) {
    auto fadeIn = [](eng::DisplayObject* picture) {
        picture->visible = true;
        picture->alpha = 0;
        juggler().tween(picture, 0.2).fadeTo(1);
    };
    if (load == 0) {
        playSound(SoundMgr::SOUND_FRYPAN_OIL);
        restart(oilBubble);
        std::vector<eng::DisplayObject*> pieces;
        for (auto* piece : vMeat) {
            piece->visible = true;
            piece->setPosition(100, 100);
            pieces.push_back(piece);
        }
        phisicsWorld->init(pieces, 20);
        nextAct();
        return;
    }
    if (load >= 1 && load <= 8) {
        fadeIn(dishMat[load - 1]);
    } else if (load == 9) {
        noodle->rotation = 0;
        fadeIn(noodle);
    } else if (load >= 10 && load <= 13) {
        fadeIn(tangRollMat[load - 10]);
    } else {
        return;
    }
    juggler().delayCall(*this, 0.5, [this] { nextAct(); });
}

// --- actions ---

void FrypanObj::act(const std::string& name, int step) {
    _nowType = name;
    eng::Trace::emit("wokAct", {{"name", name}, {"step", step}});
    if (const Pour* p = pourOf(name)) {
        pour(*p, step);
    } else if (name == "power") {
        _menu.ready(MenuObjRange::POWER);
    } else if (name == "dish") {
        dishObj->show(_nowMenu == 14 ? 10 : 0);
    } else if (name == "dishNext") {
        dishObj->showNext();
    } else if (name == "dishNoodle") {
        restart(waterBubble);
        dishObj->show(9);
    } else if (name == "coverClose") {
        lidDown(true);
        juggler().delayCall(*this, 0.8, [this] { nextAct(); });
    } else if (name == "coverOpen") {
        coverOpen(step);
    } else if (name == "paddle2") {
        paddle2(step);
    } else if (name == "paddle" || name == "paddle3" || name == "paddle4" || name == "paddle5" ||
               name == "tongs") {
        stirAct(name, step);
    }
}

void FrypanObj::pour(const Pour& p, int step) {
    const std::string name = p.name;
    eng::DisplayObject* box = name == "soy" || name == "soy2" ? soyBottle
                              : name == "sugar"               ? sugarBottle
                              : name == "chup"                ? chupBottle
                              : name == "oil"                 ? oilBottle
                              : name == "oil2"                ? oil2Bottle
                              : name == "oyster"              ? oysterBottle
                              : name == "water"               ? waterBottle
                              : name == "starch"              ? starchDish
                                                              : jangBowl;
    eng::MovieClip* drop = name == "soy" || name == "soy2"   ? soyDrop
                           : name == "sugar"                 ? sugarDrop
                           : name == "chup"                  ? chupDrop
                           : name == "oil" || name == "oil2" ? oilDrop
                           : name == "oyster"                ? nullptr
                           : name == "water"                 ? waterDrop
                           : name == "starch"                ? starchDrop
                                                             : jangDrop;
    eng::DisplayObject* picture = name == "soy"      ? soy
                                  : name == "soy2"   ? mixJang
                                  : name == "sugar"  ? sugar
                                  : name == "chup"   ? chup
                                  : name == "oil"    ? oil
                                  : name == "oil2"   ? nullptr
                                  : name == "oyster" ? oyster
                                  : name == "water"  ? water
                                  : name == "starch" ? starch
                                                     : jang;
    auto* capped = dynamic_cast<eng::MovieClip*>(box);
    const bool bowl = name == "starch" || name == "jang";
    const float tilt = bowl ? 0.3f : 0.5f;
    auto later = [this, name](double seconds, int next) {
        juggler().delayCall(*this, seconds, [this, name, next] { act(name, next); });
    };
    switch (step) {
        case 0: {
            box->visible = true;
            box->rotation = 0;
            box->alpha = 1;
            if (capped) capped->setCurrentFrame(0);
            // The paste bowl comes from the left, everything else from the right.
            box->setPosition(name == "jang" ? p.x - 200 : p.x + 200, p.y);
            juggler()
                .tween(box, 0.5, bowl ? eng::Ease::CircOut : eng::Ease::EaseOut)
                .moveTo(p.x, p.y);
            juggler().delayCall(*this, 0.5, [this, box] { attachTap(box); });
            break;
        }
        case 1:
            detachTap();
            if (p.capSound && capped) {
                capped->setCurrentFrame(1);
                playSound(p.capSound);
            }
            juggler().tween(box, tilt).rotateTo(p.angle * kRadPerDeg);
            later(name == "oyster" ? 0.55 : tilt, 2);
            break;
        case 2:
            if (name == "oyster") {
                juggler().tween(box, 0.4, eng::Ease::BackOut).moveTo(270, 290);
                oyster->visible = true;
                oyster->alpha = 0;
                juggler().tween(oyster, 0.4, eng::Ease::CircIn).fadeTo(1);
                playSound(p.pourSound);
                later(0.5, 3);
                break;
            }
            restart(drop);
            if (name == "oil" || name == "oil2") {
                drop->y = 218;
                juggler().tween(drop, 1.0).moveTo(drop->x, 218 + 130);
                playSound(p.pourSound);
                later(name == "oil" ? 0.7 : 1.2, 3);
            } else if (name == "water") {
                water->visible = true;
                water->setCurrentFrame(0);
                water->alpha = 1;
                water->y = 388;
                juggler().tween(water, 1.0).moveTo(water->x, 358);
                juggler().delayCall(*this, 0.1,
                                    [pourSound = p.pourSound] { playSound(pourSound); });
                later(1.1, 3);
            } else if (name == "starch") {
                starch->visible = true;
                starch->alpha = 0;
                juggler().tween(starch, 0.3).fadeTo(1);
                juggler().delayCall(*this, 0.1,
                                    [pourSound = p.pourSound] { playSound(pourSound); });
                later(0.8, 3);
            } else {
                picture->visible = true;
                picture->alpha = 0;
                juggler().tween(picture, 0.5).fadeTo(1);
                if (name == "jang") restart(jangBowl);
                playSound(p.pourSound);
                later(name == "jang" ? 0.8 : 0.6, 3);
            }
            break;
        case 3:
            if (name == "oil2") {
                halt(drop);
                juggler().tween(box, 0.5).moveTo(box->x + 300, box->y);
                juggler().delayCall(*this, 0.6, [this] { nextAct(); });
                break;
            }
            if (bowl) {
                halt(drop);
                juggler()
                    .tween(box, 0.5)
                    .moveTo(name == "jang" ? box->x - 200 : box->x + 200, box->y)
                    .rotateTo(0);
                juggler().delayCall(*this, 0.6, [this] { nextAct(); });
                break;
            }
            if (name == "oyster") {
                juggler().tween(box, 0.5).moveTo(p.x, p.y).rotateTo(0);
            } else {
                if (name != "oil") halt(drop);
                juggler().tween(box, 0.5).rotateTo(0);
            }
            if (name == "oil") {
                oil->visible = true;
                oil->alpha = 1;
                oil->setScale(0);
                juggler().tween(oil, 0.5, eng::Ease::CircOut).scaleTo(1);
            }
            later(0.5, 4);
            break;
        case 4:
            if (name == "oil") halt(drop);
            juggler().tween(box, 0.5).moveTo(box->x + 200, box->y);
            juggler().delayCall(*this, 0.6, [this] { nextAct(); });
            break;
        default:
            break;
    }
}

void FrypanObj::bringTool(eng::DisplayObject* tool, bool physics, double delay) {
    juggler().removeTweens(tool);
    tool->visible = true;
    tool->alpha = 1;
    tool->rotation = 0;
    tool->setPosition(kToolInX, TOOL_HOME_Y);
    juggler().tween(tool, 0.4).moveTo(TOOL_HOME_X, TOOL_HOME_Y);
    _spinCnt = 0;
    restart(spin);
    juggler().delayCall(*this, delay, [this, tool, physics] { attachStirring(tool, physics); });
}

void FrypanObj::stirAct(const std::string& name, int step) {
    if (step == 0) {
        if (name == "tongs")
            bringTool(tongs, false, 0.3);
        else
            bringTool(paddle, name == "paddle", name == "paddle4" ? 0.4 : 0.3);
        return;
    }
    if (name == "paddle" && step == 1) {
        halt(oilBubble);
        detachStirring();
        phisicsWorld->act(PhisicsWorld::ENDED);
        juggler().tween(paddle, 0.4).moveTo(kToolOutX, paddle->y);
        juggler().delayCall(*this, 0.6, [this] {
            nextAct();
            phisicsWorld->destroy();
        });
    } else if ((name == "paddle3" || name == "paddle5") && step == 1) {
        detachStirring();
        juggler().tween(paddle, 0.4).moveTo(kToolOutX, paddle->y);
        juggler().delayCall(*this, 0.6, [this] { nextAct(); });
    } else if (name == "paddle4") {
        if (step == 1) {
            detachStirring();
            juggler().tween(paddle, 0.4).moveTo(kToolOutX, paddle->y);
            for (eng::DisplayObject* gone :
                 {static_cast<eng::DisplayObject*>(water), static_cast<eng::DisplayObject*>(sugar),
                  static_cast<eng::DisplayObject*>(mixJang), static_cast<eng::DisplayObject*>(chup),
                  static_cast<eng::DisplayObject*>(starch)})
                gone->visible = false;
            tangMix->visible = true;
            tangMix->alpha = 1;
            tangMix->rotation = 0;
            flash(tangMix);
            playSound(SoundMgr::SOUND_CHANGE);
            restart(tangBubble);
            juggler().delayCall(*this, 0.3, [this] { act("paddle4", 2); });
            juggler().delayCall(*this, 1.0, [this] { nextAct(); });
        } else if (step == 2) {
            flashOff();
        }
    } else if (name == "tongs") {
        if (step == 1) {
            playSound(SoundMgr::SOUND_CHANGE);
            flash(water);
            noodle->visible = false;
            compNoodle->visible = true;
            compNoodle->alpha = 1;
            juggler().delayCall(*this, 0.3, [this] { act("tongs", 2); });
        } else if (step == 2) {
            flashOff();
            detachStirring();
            juggler().tween(tongs, 0.4).moveTo(kToolInX, tongs->y);
            juggler().delayCall(*this, 0.8, [this] { nextAct(); });
        }
    }
}

void FrypanObj::paddle2(int step) {
    switch (step) {
        case 0:
            water->visible = true;
            flash(water);
            water->alpha = 0.4f;
            water->setCurrentFrame(1);
            showMeat(false);
            mixMat->visible = true;
            mixMat->alpha = 1;
            mixMat->scaleX = 1;
            mixJang->visible = true;
            mixJang->alpha = 1;
            mixJang->setScale(0.3f);
            playSound(SoundMgr::SOUND_CHANGE);
            juggler().delayCall(*this, 0.5, [this] { act("paddle2", 1); });
            break;
        case 1:
            flashOff();
            bringTool(paddle, false, 0.4);
            break;
        case 2:
            detachStirring();
            juggler().tween(paddle, 0.4).moveTo(kToolOutX, paddle->y);
            flash(water);
            water->alpha = 0.7f;
            mixMat->scaleX = -1;
            mixJang->visible = false;
            restart(bubbleObj);
            playSound(SoundMgr::SOUND_CHANGE);
            juggler().delayCall(*this, 0.3, [this] { act("paddle2", 3); });
            juggler().delayCall(*this, 1.0, [this] { act("paddle2", 4); });
            break;
        case 3:
            flashOff();
            break;
        case 4:
            lidDown(false);
            juggler().delayCall(*this, 0.8, [this] { nextAct(); });
            break;
        default:
            break;
    }
}

void FrypanObj::coverOpen(int step) {
    switch (step) {
        case 0:
            juggler().removeTweens(cover);
            cover->visible = true;
            cover->alpha = 1;
            cover->y = kLidY;
            compJang->visible = true;
            compJang->alpha = 1;
            compJang->setCurrentFrame(0);
            compJang->rotation = 0;
            for (auto* mat : compMat) {
                mat->visible = true;
                mat->alpha = 1;
                mat->rotation = 0;
            }
            restart(bubbleObj);
            _inGame.showArrow(240, 300);
            attachTap(cover);
            break;
        case 1:
            _inGame.hideArrow();
            detachTap();
            juggler().tween(cover, 0.3).moveTo(cover->x, kLidUpY).fadeTo(0);
            playSound(SoundMgr::SOUND_DISH_CHANGE);
            juggler().delayCall(*this, 0.5, [this] { act("coverOpen", 2); });
            break;
        case 2:
            cover->visible = false;
            nextAct();
            break;
        default:
            break;
    }
}

void FrypanObj::lidDown(bool withSound) {
    juggler().removeTweens(cover);
    cover->visible = true;
    cover->y = kLidUpY;
    cover->alpha = 0;
    if (withSound) playSound(SoundMgr::SOUND_DISH_CHANGE);
    juggler().tween(cover, 0.3).moveTo(cover->x, kLidY).fadeTo(1);
}

void FrypanObj::flash(eng::DisplayObject* picture) {
    flashOff();
    _flashed = picture;
    picture->filter = std::make_unique<eng::BrightnessFilter>(1);
    juggler().tween(picture, 0.3).brightnessTo(0);
}

void FrypanObj::flashOff() {
    if (_flashed) _flashed->filter.reset();
    _flashed = nullptr;
}

void FrypanObj::showMeat(bool shown) {
    for (auto* piece : vMeat) piece->visible = shown;
}

}  // namespace lumo
