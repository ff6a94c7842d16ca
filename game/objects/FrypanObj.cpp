/*
 * Plays the wok's part of a cooking scene as a queue of named actions. The scene's plan is loaded,
 * each action starts at step 0 through act, and taps, counted stirring moves or timers bring its
 * later steps until one calls nextAct. The current action's name is shared state: taps and the
 * move counter use it to find what to run. All pictures are built once from a table whose order is
 * also their stacking order, then shown, hidden and reset from scene to scene.
 */
#include "game/objects/FrypanObj.h"

#include <algorithm>
#include <type_traits>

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

// Where the wok's contents are centred: the middle of the cavity.
constexpr float kMidX = 236;
constexpr float kMidY = 358;
constexpr float kLidY = 179;
// The lid's raised height, 100 above its closed one: opening ends here and closing starts here.
constexpr float kLidUpY = 79;
// Tools slide in from here and the tongs leave to here; the paddle leaves to the farther
// kToolOutX.
constexpr float kToolInX = 540;
constexpr float kToolOutX = 600;

eng::Juggler& juggler() {
    return eng::Juggler::main();
}

// A null sound name is allowed and plays nothing.
void playSound(const char* cls) {
    if (cls) SoundMgr::getInstance().playSound(cls);
}

void restart(eng::MovieClip* clip) {
    clip->visible = true;
    clip->stop();
    clip->play();
}

// Hiding alone would leave the clip running, because clip puts each one on the shared juggler for
// good.
void halt(eng::MovieClip* clip) {
    clip->stop();
    clip->visible = false;
}

}  // namespace

// How one picture of the wok is made and placed: a still (a texture), an animation (a frame
// base) or a numbered run of stills, by the field that keeps it.
struct FrypanObj::Item {
    // Says how a new picture is placed. The x and y values are a pivot for PIVOT, a position for
    // AT, and unused for the other two kinds.
    struct Where {
        enum Kind { ON_WOK, CENTRED, PIVOT, AT } kind;
        float x = 0, y = 0;
        bool touchable = true;
    };
    struct Anim {
        float fps = 12;  // state pictures whose frames are set, never played
        bool loop = false;
    };
    struct Run {
        int first = 0, count = 0;  // textures base + first .. base + first + count - 1
    };
    // Centred on the middle of the wok; the wok's contents never take touches.
    static constexpr Where onWok() { return {Where::ON_WOK, 0, 0, false}; }
    static constexpr Where centred() { return {Where::CENTRED}; }
    // The point a container tilts about, or a tool is held by.
    static constexpr Where pivot(float x, float y) { return {Where::PIVOT, x, y}; }
    // Top-left corner.
    static constexpr Where at(float x, float y) { return {Where::AT, x, y}; }
    static constexpr Where atUntouched(float x, float y) { return {Where::AT, x, y, false}; }
    static constexpr Anim loops(float fps) { return {fps, true}; }
    static constexpr Anim once(float fps) { return {fps, false}; }

    const char* field;
    // The type of member this points to decides what make builds: one still, one clip, a run of
    // stills, or whatever a builder method adds.
    Slot slot;
    const char* texture = nullptr;
    Where where = centred();
    Anim anim = {};
    Run run = {};
};

// A named action of the plans: its steps, and for a stirring action what a counted move does.
struct FrypanObj::Action {
    const char* name;
    void (FrypanObj::*run)(const std::string& name, int step);
    // Null for actions without counted moves of this kind. "paddle" has none either, because
    // actPhisicsHandler does its counting.
    void (FrypanObj::*onMove)(int n) = nullptr;
};

// Gives null for an unknown name; act then runs nothing, and the queue waits until someone else
// calls nextAct. A new action in a plan therefore needs a row here.
const FrypanObj::Action* FrypanObj::actionOf(const std::string& name) {
    using F = FrypanObj;
    // The pours share one method, which is why run also gets the name: pour uses it to find its
    // own row.
    static const Action table[] = {
        {"power", &F::power},
        {"oil", &F::pour},
        {"oil2", &F::pour},
        {"soy", &F::pour},
        {"soy2", &F::pour},
        {"sugar", &F::pour},
        {"oyster", &F::pour},
        {"chup", &F::pour},
        {"water", &F::pour},
        {"starch", &F::pour},
        {"jang", &F::pour},
        {"dish", &F::dish},
        {"dishNext", &F::dishNext},
        {"dishNoodle", &F::dishNoodle},
        {"paddle", &F::stirAct},
        {"paddle2", &F::paddle2, &F::stirSauce},
        {"tongs", &F::stirAct, &F::stirNoodles},
        {"paddle3", &F::stirAct, &F::stirStarch},
        {"paddle4", &F::stirAct, &F::stirMix},
        {"paddle5", &F::stirAct, &F::stirTang},
        {"coverOpen", &F::coverOpen},
        {"coverClose", &F::coverClose},
    };
    for (const Action& a : table)
        if (name == a.name) return &a;
    return nullptr;
}

// A scene without a plan gets an empty queue. Names must match the action table letter for letter.
std::deque<std::string> FrypanObj::plan(int scene) {
    switch (scene) {
        case 2: {
            std::deque<std::string> p = {"power", "oil", "dish", "paddle", "jang"};
            // "dish" brings load 0 and these eight bring loads 1 to 8, one for each dishMat
            // picture. Changing one number means changing the other.
            for (int i = 0; i < 8; ++i) p.push_back("dishNext");
            for (const char* a : {"soy", "sugar", "oyster", "water", "paddle2"}) p.push_back(a);
            return p;
        }
        case 6:
            return {"water", "power", "dishNoodle", "tongs"};
        case 7:
            return {"coverOpen", "starch", "paddle3", "oil2"};
        case 14:
            // Here "dish" starts at load 10, so the three "dishNext" entries bring 11, 12 and 13,
            // the last of the four tangRollMat pictures.
            return {"power", "water",    "sugar",    "soy2",     "chup",    "starch",    "paddle4",
                    "dish",  "dishNext", "dishNext", "dishNext", "paddle5", "coverClose"};
        default:
            return {};
    }
}

FrypanObj::FrypanObj(CookingHost& game, MenuObjRange& menu)
    : _inGame(game),
      _menu(menu),
      _actArray(game, [this](const std::string& action) { act(action, 0); }) {
    name = "frypanObj";
    visible = false;
    build();
}

FrypanObj::~FrypanObj() {
    // Both listeners capture this object, so they come off before it goes.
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
    // Clips begin stopped but already on the juggler, so play and stop are enough later and no
    // caller has to add them again.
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

// Pictures come first and pours second, because the pour table looks up pointers that exist only
// after make has run. The front wall of the wok, bodyB, comes after the contents so that it covers
// them; lid and tools follow and lie above it.
void FrypanObj::build() {
    using F = FrypanObj;
    using I = Item;
    // The row order is the stacking order. The builder methods have rows here so that meat, plate
    // and physics world get their own layer too.
    static const Item items[] = {
        {"body", &F::body, "panT0000", I::atUntouched(62, 177)},
        {"oil", &F::oil, "oil0000", I::onWok()},
        {"oilBubble", &F::oilBubble, "oilBubble", I::onWok(), I::loops(24)},
        {"oilBottle", &F::oilBottle, "oilBottle0000", I::pivot(45, 130)},
        {"vMeat", &F::buildMeat},
        {"jang", &F::jang, "jang0000", I::onWok()},
        {"jangBowl", &F::jangBowl, "jangDish", I::centred(), I::once(30)},
        {"jangDrop", &F::jangDrop, "mJang", I::atUntouched(112, 232), I::once(30)},
        {"dishMat", &F::dishMat, "dishMat", I::onWok(), {}, {1, 8}},
        {"soy", &F::soy, "soy0000", I::onWok()},
        {"sugar", &F::sugar, "sugar0000", I::onWok()},
        {"chup", &F::chup, "chup0000", I::onWok()},
        {"oyster", &F::oyster, "oyster0000", I::onWok()},
        {"oysterBottle", &F::oysterBottle, "oysterBottle", I::pivot(45, 70)},
        {"mixMat", &F::mixMat, "mixMat0000", I::onWok()},
        {"noodle", &F::noodle, "noodle0000", I::onWok()},
        {"compNoodle", &F::compNoodle, "compNoodle0000", I::onWok()},
        {"compJang", &F::compJang, "compJang", I::onWok()},
        {"compMat", &F::compMat, "jangMat", I::onWok(), {}, {0, 3}},
        {"starch", &F::starch, "starch0000", I::onWok()},
        {"water", &F::water, "water", I::onWok()},
        {"waterBottle", &F::waterBottle, "waterBottle0000", I::pivot(100, 50)},
        {"waterDrop", &F::waterDrop, "mWater", I::atUntouched(218, 150), I::loops(30)},
        {"sugarBottle", &F::sugarBottle, "sugarBottle0000", I::pivot(45, 70)},
        {"sugarDrop", &F::sugarDrop, "mSugar", I::atUntouched(256, 214), I::loops(24)},
        {"soyBottle", &F::soyBottle, "soyBottle", I::pivot(45, 130)},
        {"soyDrop", &F::soyDrop, "mSoy", I::atUntouched(210, 204), I::once(24)},
        {"chupBottle", &F::chupBottle, "chupBottle", I::pivot(40, 120)},
        {"chupDrop", &F::chupDrop, "chupDrop", I::atUntouched(234, 272), I::once(24)},
        {"mixJang", &F::mixJang, "mixJang0000", I::onWok()},
        {"bubbleObj", &F::bubbleObj, "bubbleObj", I::onWok(), I::loops(30)},
        {"waterBubble", &F::waterBubble, "waterBubble", I::onWok(), I::loops(30)},
        {"tangMix", &F::tangMix, "tangMix0000", I::onWok()},
        {"tangRollMat", &F::tangRollMat, "tangRollMat", I::onWok(), {}, {0, 4}},
        {"tangBubble", &F::tangBubble, "tangBubble", I::onWok(), I::loops(30)},
        {"dishObj", &F::buildDish},
        {"oil2Bottle", &F::oil2Bottle, "oil2Bottle0000", I::pivot(45, 130)},
        // It falls from wherever its pour starts it.
        {"oilDrop", &F::oilDrop, "oilDrop", I::atUntouched(212, 0), I::once(24)},
        {"starchDish", &F::starchDish, "starchDish0000", I::centred()},
        {"starchDrop", &F::starchDrop, "mStarch", I::atUntouched(262, 228), I::loops(30)},
        {"phisicsWorld", &F::buildPhisicsWorld},
        {"bodyB", &F::bodyB, "panB0000", I::atUntouched(62, 177)},
        {"cover", &F::cover, "panCap0000", I::at(62, kLidY)},
        {"spin", &F::spin, "spin", I::onWok(), I::loops(30)},
        {"paddle", &F::paddle, "paddle0000", I::pivot(50, 200)},
        {"tongs", &F::tongs, "tongs0000", I::pivot(50, 200)},
    };
    for (const Item& item : items) make(item);

    using S = SoundMgr;
    using W = WokPour;
    // Container, pour animation, what it adds to the wok; then where and how it pours.
    struct Row {
        // The container that is tilted. Several rows may share one: "soy" and "soy2" use the same
        // bottle and drop but add different pictures to the wok.
        Slot box;
        eng::MovieClip* F::*drop;
        Slot added;
        const char* name;
        float x, y;
        const char* capSound;
        float angle;
        const char* pourSound;
        W::Form form = W::REGULAR;
    };
    static const Row pours[] = {
        {&F::soyBottle, &F::soyDrop, &F::soy, "soy", 365, 185, S::SOUND_CAP_OPEN_HIGH, -100,
         S::SOUND_WATER_POUR_LOW},
        {&F::soyBottle, &F::soyDrop, &F::mixJang, "soy2", 365, 185, S::SOUND_CAP_OPEN_HIGH, -100,
         S::SOUND_WATER_POUR_LOW},
        {&F::sugarBottle, &F::sugarDrop, &F::sugar, "sugar", 365, 205, nullptr, -100,
         S::SOUND_POWDER_DROP},
        {&F::chupBottle, &F::chupDrop, &F::chup, "chup", 365, 220, S::SOUND_CAP_OPEN_LOW, -120,
         S::SOUND_WATER_POUR_LOW},
        {&F::oilBottle, &F::oilDrop, &F::oil, "oil", 365, 205, nullptr, -100, S::SOUND_WATER_DROP,
         W::OIL},
        {&F::oil2Bottle, &F::oilDrop, Slot(), "oil2", 365, 205, nullptr, -100, S::SOUND_WATER_DROP,
         W::OIL2},
        {&F::oysterBottle, nullptr, &F::oyster, "oyster", 365, 180, S::SOUND_CAP_OPEN_HIGH, -140,
         S::SOUND_KECHUP_SOURCE, W::OYSTER},
        {&F::waterBottle, &F::waterDrop, &F::water, "water", 395, 120, nullptr, -45,
         S::SOUND_WATER_POUR, W::WATER},
        {&F::starchDish, &F::starchDrop, &F::starch, "starch", 355, 224, nullptr, -45,
         S::SOUND_WATER_POUR_LOW, W::STARCH},
        {&F::jangBowl, &F::jangDrop, &F::jang, "jang", 79, 224, nullptr, 75,
         S::SOUND_SOURCE_QUICK_DROP, W::JANG},
    };
    // Columns without a picture, such as the drop of "oyster", are passed on as null.
    for (const Row& r : pours)
        _pours.emplace_back(W::Spec{r.name, r.x, r.y, r.capSound, r.angle, r.pourSound, r.form},
                            picture(r.box), r.drop ? this->*r.drop : nullptr, picture(r.added));
}

// The slot's type is known at compile time in each branch, so a still, a clip, a run and a builder
// each get their own code. The pointer is stored in the member before the picture is placed.
void FrypanObj::make(const Item& item) {
    auto place = [&where = item.where, this](eng::DisplayObject* picture) {
        switch (where.kind) {
            case Item::Where::ON_WOK:
                centreOnWok(picture);
                break;
            case Item::Where::CENTRED:
                picture->alignPivotCenter();
                break;
            case Item::Where::PIVOT:
                picture->pivotX = where.x;
                picture->pivotY = where.y;
                break;
            case Item::Where::AT:
                picture->setPosition(where.x, where.y);
                break;
        }
        // This can take touches away but not give them back, so a picture centred on the wok stays
        // untouchable.
        if (!where.touchable) picture->touchable = false;
    };
    std::visit(
        [&](auto slot) {
            using T = decltype(slot);
            if constexpr (std::is_same_v<T, eng::Image * FrypanObj::*>) {
                place(this->*slot = image(item.texture, item.field));
            } else if constexpr (std::is_same_v<T, eng::MovieClip * FrypanObj::*>) {
                place(this->*slot = clip(item.texture, item.field, item.anim.fps, item.anim.loop));
            } else if constexpr (std::is_same_v<T, std::vector<eng::Image*> FrypanObj::*>) {
                // dishMat starts at 1 with a count of 8, so it loads dishMat0001 to dishMat0008
                // into places 0 to 7. That is why a load number is turned into a place by
                // subtracting 1.
                for (int i = item.run.first; i < item.run.first + item.run.count; ++i) {
                    char tex[32];
                    std::snprintf(tex, sizeof tex, "%s%04d", item.texture, i);
                    place((this->*slot).emplace_back(image(tex, item.field)));
                }
            } else if constexpr (std::is_same_v<T, void (FrypanObj::*)()>) {
                (this->*slot)();
            }
        },
        item.slot);
}

// Finds the picture a slot was filled with. Runs and builder methods do not stand for one picture
// and give null.
eng::DisplayObject* FrypanObj::picture(const Slot& slot) const {
    return std::visit(
        [this](auto s) -> eng::DisplayObject* {
            using T = decltype(s);
            if constexpr (std::is_same_v<T, eng::Image * FrypanObj::*> ||
                          std::is_same_v<T, eng::MovieClip * FrypanObj::*>)
                return this->*s;
            else
                return nullptr;
        },
        slot);
}

void FrypanObj::buildMeat() {
    eng::Random& random = eng::Random::shared();
    for (int i = 0; i < MEAT_COUNT; ++i) {
        eng::MovieClip* piece = clip("mMeat", "mMeat", 12, false);
        piece->alignPivotCenter();
        piece->touchable = false;
        // Sizes vary from 0.7 to 1.1. The mirroring has to come after setScale, which would
        // otherwise undo the negative scaleX.
        piece->setScale(0.7f + 0.4f * static_cast<float>(random.next()));
        if (random.next() < 0.5) piece->scaleX = -piece->scaleX;
        vMeat.push_back(piece);
    }
}

void FrypanObj::buildDish() {
    // The plate reports each tipped load to putDishHandler, which shows it in the wok and moves
    // the plan on.
    dishObj = addChild(std::make_unique<DishObj>([this](int load) { putDishHandler(load); }));
    dishObj->setPosition(150, 220);
}

void FrypanObj::buildPhisicsWorld() {
    phisicsWorld = addChild(std::make_unique<PhisicsWorld>(PhisicsWorld::PAN_BOWL, 60, 108, 265));
}

void FrypanObj::init() {
    // Delayed steps of the last scene must not fire into the new one, where they would change the
    // current action or skip ahead in the plan.
    juggler().cancelCalls(*this);
    detachTap();
    detachStirring();
    flashOff();
    visible = true;
    for (const auto& child : children()) {
        eng::DisplayObject* c = child.get();
        // The two wok halves stay on view, and the plate and the physics world are left out as
        // they manage their own parts; the plate gets its own init below.
        if (c == body || c == bodyB || c == dishObj || c == phisicsWorld) continue;
        juggler().removeTweens(c);
        c->visible = false;
    }
    // These may have been playing when the last scene ended, and being hidden does not stop them.
    for (auto* clipOf : {oilBubble, jangBowl, jangDrop, oysterBottle, compJang, water, waterDrop,
                         sugarDrop, soyBottle, soyDrop, chupBottle, chupDrop, bubbleObj,
                         waterBubble, tangBubble, oilDrop, starchDrop, spin})
        clipOf->stop();
    // Undoes what stirring did to these pictures. Others, such as noodle, tangMix and compJang,
    // have their turn set back when they are next shown.
    starch->rotation = 0;
    for (auto* mat : tangRollMat) mat->rotation = 0;
    mixJang->setScale(1);
    for (auto* piece : vMeat) piece->setCurrentFrame(0);
    dishObj->init();
}

void FrypanObj::ready(int scene) {
    // Set before the first action starts, because dish reads it to choose its first load.
    _nowMenu = scene;
    _actArray.load(plan(scene));
    nextAct();
}

void FrypanObj::nextAct() {
    _actArray.next();
}

// Takes the wok out of play but keeps its pictures, so init can bring it back for another scene.
void FrypanObj::destroy() {
    visible = false;
    detachTap();
    detachStirring();
    waterBubble->stop();
    bubbleObj->stop();
}

// --- gestures ---

void FrypanObj::attachTap(eng::DisplayObject* target) {
    // One tap target at a time: a new one replaces the old.
    detachTap();
    _tapTarget = target;
    // The token tells detachTap whether the target still exists, as the raw pointer cannot.
    _tapTargetLife = target->lifeToken();
    _tapListener = target->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        if (!static_cast<eng::TouchEvent&>(e).getTouch(_tapTarget, eng::TouchPhase::Began)) return;
        _idleCue.taken();
        // A tap means step 1 of whatever action is current, so an action that waits for a tap must
        // put its answer there.
        act(_nowType, 1);
    });
    _idleCue.watch(target);
}

void FrypanObj::detachTap() {
    _idleCue.stop();
    // Without the check for an expired token this would call into a picture that has already been
    // destroyed.
    if (_tapListener && !_tapTargetLife.expired())
        _tapTarget->removeEventListener(eng::TouchEvent::TOUCH, _tapListener);
    _tapListener = 0;
    _tapTarget = nullptr;
}

// With physics set, touches also drive the physics world; otherwise moves go to the current
// action's onMove. As with taps, a new tool replaces the old one.
void FrypanObj::attachStirring(eng::DisplayObject* tool, bool physics) {
    detachStirring();
    _tool = tool;
    _toolLife = tool->lifeToken();
    _toolListener = tool->addEventListener(eng::TouchEvent::TOUCH, [this, physics](eng::Event& e) {
        if (physics)
            actPhisicsHandler(e);
        else
            touchHandler(e);
    });
    _toolCue.watch(tool);
}

void FrypanObj::detachStirring() {
    _toolCue.stop();
    if (_toolListener && !_toolLife.expired())
        _tool->removeEventListener(eng::TouchEvent::TOUCH, _toolListener);
    _toolListener = 0;
    // From here on _tool is null, even in the middle of a touch handler that caused the detaching.
    // Handlers needing the tool afterwards must hold their own copy.
    _tool = nullptr;
}

// Tests the tool's anchor point, not its outline: the paddle may reach far over the wok and still
// count as outside.
bool FrypanObj::insideWok(const eng::DisplayObject* tool) const {
    return body->getBounds(this).contains({tool->x, tool->y});
}

void FrypanObj::touchHandler(eng::Event& e) {
    auto& te = static_cast<eng::TouchEvent&>(e);
    eng::DisplayObject* tool = _tool;
    if (te.getTouch(tool, eng::TouchPhase::Began)) {
        // The spinning hint ends with the first touch on the tool.
        if (spin->visible) halt(spin);
        return;
    }
    if (te.getTouch(tool, eng::TouchPhase::Ended) || !dragCounted(te)) return;
    countMove();
    // Sounds at counts 1, 31, 61 and so on, so a long stir does not play one per move.
    if (_spinCnt % 30 == 1) hookSound();
}

// Moves the tool with the finger wherever it goes, but counts the move, and returns true, only
// while its anchor is over the wok. What is counted is move events, not distance.
bool FrypanObj::dragCounted(const eng::TouchEvent& te) {
    const eng::Touch* moved = te.getTouch(_tool, eng::TouchPhase::Moved);
    if (!moved) return false;
    // The tool keeps its offset from the finger.
    eng::Point d = moved->getMovement(this);
    _tool->x += d.x;
    _tool->y += d.y;
    if (!insideWok(_tool)) return false;
    ++_spinCnt;
    return true;
}

void FrypanObj::actPhisicsHandler(eng::Event& e) {
    auto& te = static_cast<eng::TouchEvent&>(e);
    // At count 240 act detaches the tool and clears _tool, but the last line still needs its
    // position, so it reads this copy.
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
    if (!dragCounted(te)) return;
    // The count rises by one per move, so an exact comparison hits each mark once: the meat
    // changes its frame at 180 and the stirring ends at 240.
    if (_spinCnt == 180)
        for (auto* piece : vMeat) piece->setCurrentFrame(1);
    if (_spinCnt == 240) act("paddle", 1);
    phisicsWorld->act(PhisicsWorld::MOVED, static_cast<int>(tool->x), static_cast<int>(tool->y));
}

void FrypanObj::countMove() {
    const Action* a = actionOf(_nowType);
    // The action is looked up by the current name on each move, so the name has to stay that of
    // the stirring action while its tool is attached.
    if (a && a->onMove) (this->*a->onMove)(_spinCnt);
}

// The sauce grows from scale 0.3 towards 1.2 over 140 moves: move 70 gives 0.75. The last move
// goes to step 2, which hides it, instead of scaling.
void FrypanObj::stirSauce(int n) {
    if (n == 140)
        act("paddle2", 2);
    else
        mixJang->setScale(0.3f + static_cast<float>(n) / 140 * 0.9f);
}

void FrypanObj::stirNoodles(int n) {
    // Must stay an exact comparison: the tongs are detached 0.3 s later, in step 2, and moves
    // until then still count. With "at least 140" each of them would run step 1 again.
    if (n == 140)
        act("tongs", 1);
    else
        noodle->rotation += 0.01f;
}

void FrypanObj::stirStarch(int n) {
    if (n == 100) compJang->setCurrentFrame(1);
    if (n == 240) act("paddle3", 1);
    starch->rotation += 0.01f;
    // Starting from full alpha, the starch is gone after about 100 moves, roughly when compJang
    // changes to its second frame.
    starch->alpha = std::max(0.0f, starch->alpha - 0.01f);
    compJang->rotation += 0.02f;
    // One speed per picture of compMat; the table must be at least as long as that run, or the
    // loop reads past its end.
    const float turns[] = {0.01f, 0.03f, 0.04f};
    for (size_t i = 0; i < compMat.size(); ++i) compMat[i]->rotation += turns[i];
}

// Nothing turns while mixing; the change comes at once at move 100, in step 1 of "paddle4".
void FrypanObj::stirMix(int n) {
    if (n == 100) act("paddle4", 1);
}

void FrypanObj::stirTang(int n) {
    tangMix->rotation += 0.02f;
    // As with the starch, there must be a speed for each tangRollMat picture, four at present.
    const float turns[] = {0.01f, 0.05f, 0.04f, 0.03f};
    for (size_t i = 0; i < tangRollMat.size(); ++i) tangRollMat[i]->rotation += turns[i];
    if (n == 240) act("paddle5", 1);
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
    // The meat is the one load that goes to the physics world. It moves the plan on at once and
    // returns, so that the delayed nextAct at the end does not skip an action.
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
        // Load 3, for example, is dishMat[2].
        fadeIn(dishMat[load - 1]);
    } else if (load == 9) {
        noodle->rotation = 0;
        fadeIn(noodle);
    } else if (load >= 10 && load <= 13) {
        // Loads 10 to 13 are places 0 to 3. A load outside all these ranges shows nothing and does
        // not move the plan on.
        fadeIn(tangRollMat[load - 10]);
    } else {
        return;
    }
    // The plate needs another 0.2 s after its callback to hide itself; the pause lets it finish
    // before the next action can show it again.
    juggler().delayCall(*this, 0.5, [this] { nextAct(); });
}

// --- actions ---
void FrypanObj::act(const std::string& name, int step) {
    // Set before the action runs, since taps and counted moves find their action by this name.
    _nowType = name;
    eng::Trace::emit("wokAct", {{"name", name}, {"step", step}});
    if (const Action* a = actionOf(name)) (this->*a->run)(name, step);
}

void FrypanObj::power(const std::string&, int) {
    // Hands over to the menu without calling nextAct, so the plan waits until that call comes from
    // elsewhere.
    _menu.ready(MenuObjRange::POWER);
}

void FrypanObj::dish(const std::string&, int) {
    dishObj->show(_nowMenu == 14 ? 10 : 0);
}

void FrypanObj::dishNext(const std::string&, int) {
    // Takes the load after the plate's last one, so a plan needs a "dish" before its first
    // "dishNext".
    dishObj->showNext();
}

void FrypanObj::dishNoodle(const std::string&, int) {
    restart(waterBubble);
    dishObj->show(9);
}

void FrypanObj::coverClose(const std::string&, int) {
    lidDown(true);
    juggler().delayCall(*this, 0.8, [this] { nextAct(); });
}

void FrypanObj::pour(const std::string& name, int step) {
    // A row's name is the action's name, and each name occurs once in the table, so one pour at
    // most runs.
    for (const WokPour& p : _pours)
        if (name == p.name()) p.run(step, *this);
}

void FrypanObj::bringTool(eng::DisplayObject* tool, bool physics, double delay) {
    // The paddle is used several times in a scene and may still be sliding out from its last use;
    // that tween would pull it away again.
    juggler().removeTweens(tool);
    tool->visible = true;
    tool->alpha = 1;
    tool->rotation = 0;
    tool->setPosition(kToolInX, TOOL_HOME_Y);
    juggler().tween(tool, 0.4).moveTo(TOOL_HOME_X, TOOL_HOME_Y);
    // All the thresholds in the stirring methods count from here.
    _spinCnt = 0;
    restart(spin);
    // Until the delay is over the tool is visible but not connected, so early touches do not
    // count.
    juggler().delayCall(*this, delay, [this, tool, physics] { attachStirring(tool, physics); });
}

// Step 0 brings the tool for any of these names, and the later steps clear up when the stirring is
// done. Only "paddle" works with the physics world.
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
        // Tells the physics world that the touch is over; the listener is already gone, so a real
        // end of touch would no longer reach it.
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
            // The single ingredients give way to one finished mixture, with the flash and sound
            // covering the swap.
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
            // Step 2 removes the flash at 0.3 s, when its tween ends, and nextAct follows at 1.0
            // s. The order matters: act sets the current name, so a step arriving after nextAct
            // would put the old action back.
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
            // The flash ends and the tongs leave 0.3 s after the swap; the plan moves on 0.8 s
            // after that.
            juggler().delayCall(*this, 0.3, [this] { act("tongs", 2); });
        } else if (step == 2) {
            flashOff();
            detachStirring();
            juggler().tween(tongs, 0.4).moveTo(kToolInX, tongs->y);
            juggler().delayCall(*this, 0.8, [this] { nextAct(); });
        }
    }
}

// Step 0 swaps the fried pieces for the sauce picture, step 1 brings the paddle, and move 140
// leads to step 2, the boiling. Step 3 ends its flash and step 4 closes the lid. From move 140 to
// the next action is 1.0 + 0.8 = 1.8 s.
void FrypanObj::paddle2(const std::string&, int step) {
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
            // The same value that stirSauce starts from, so the sauce does not jump at the first
            // move.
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
            // The same picture mirrored gives the boiled look; step 0 sets it back to 1.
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

void FrypanObj::coverOpen(const std::string&, int step) {
    switch (step) {
        case 0:
            juggler().removeTweens(cover);
            cover->visible = true;
            cover->alpha = 1;
            // Opening leaves the lid raised and transparent, so position and alpha are both set
            // back before it is shown.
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
            // Detached first, so a second tap during the lift cannot start step 1 again.
            detachTap();
            juggler().tween(cover, 0.3).moveTo(cover->x, kLidUpY).fadeTo(0);
            playSound(SoundMgr::SOUND_DISH_CHANGE);
            // The lift takes 0.3 s, so the lid is out of sight before step 2 hides it and moves
            // on.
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
    // One picture at a time can flash; ending the last flash first keeps its filter from being
    // left behind when _flashed changes.
    flashOff();
    _flashed = picture;
    // Starts at full brightness and falls to normal in 0.3 s. The filter itself stays until
    // flashOff, so each flash needs a later step or init to remove it.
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
