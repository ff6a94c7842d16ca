/*
 * Runs the cutting board: an ingredient comes in, the player peels, cuts or taps it step by step,
 * and nextObj() is called once its last frame is reached. showFood() starts it, showFood2() sets
 * up each step and showGuide() follows 0.3 s later with the line and arrow. Touches go through
 * cutHandler() to the knife, the peeler or straight to cut(), which asks chkLast() whether the
 * step is over. _nowType and _step select the record data used everywhere; step -1 is peeling, 0
 * and 1 are the steps after it. Tools must be added before ingredients, the board first, and all
 * before initTemplete().
 */
#include "game/objects/maker/CutTemplete.h"

#include <cmath>
#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/runner/Trace.h"
#include "engine/services/Haptic.h"
#include "engine/textures/RenderTexture.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/ArrowObj.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {

// Records give degrees and the display objects take radians: a line at 55 becomes about 0.96.
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180;
constexpr float kQuarterTurn = -std::numbers::pi_v<float> / 2;
constexpr float kHomeX = 415;
constexpr float kHomeY = 385;
// Where the peeler comes in for a peel step.
constexpr float kPeelerX = 230;
constexpr float kPeelerY = 480;
// Past the 480 wide screen, which is how knifeIn() knows that the knife has to be brought in.
constexpr float kOffScreenX = 615;
// hotSpotOnLine() tests only where the line is, not whether it is visible, so a hidden line must
// be parked where no knife on the screen can meet it.
constexpr float kOutOfReachX = -100;
constexpr float kPineappleClipStart = 300;
// The peel grid has 8 x 8 = 64 points. A record's hitMaxCnt of 54 therefore leaves room for ten
// missed ones.
constexpr int kGridSide = 8;
// Half the width in which a stroke counts, each side of a guide line's dashes: a fingertip on a
// phone 480 units wide.
constexpr float kLineReach = 24;
constexpr const char* kLineNames[] = {"lineS", "lineM", "lineB", "lineBB"};

eng::Juggler& juggler() {
    return eng::Juggler::main();
}

void playSound(const char* cls) {
    SoundMgr::getInstance().playSound(cls);
}

// Gives null for a body that is not a clip, such as the pineapple's group, and for a null pointer.
// Callers use that to skip frame changes.
eng::MovieClip* asClip(eng::DisplayObject* obj) {
    return dynamic_cast<eng::MovieClip*>(obj);
}

// False for anything that is not a clip, so a step that waits for such an object would never end.
bool onLastFrame(eng::DisplayObject* obj) {
    eng::MovieClip* clip = asClip(obj);
    return clip && clip->currentFrame() == clip->numFrames() - 1;
}

// Paused for good: the frames of these clips show how far the work has got and are set by hand,
// not by time.
std::unique_ptr<eng::MovieClip> stillClip(const CutTemplete::Frames& frames) {
    auto clip = std::make_unique<eng::MovieClip>(frames);
    clip->pause();
    return clip;
}

}  // namespace

CutTemplete::CutTemplete(CookingHost& game) : _inGame(game) {
    name = "cutTemplete";
}

CutTemplete::~CutTemplete() = default;

// --- building ---

void CutTemplete::addTool(int tool, const Pictures& pictures) {
    // The board case creates _bodySp, which addObj() needs. Children are drawn in the order they
    // are added, so the knife added after the board lies over it.
    switch (tool) {
        case TOOL_BOARD: {
            auto board = std::make_unique<eng::Image>(pictures.body.at(0));
            board->name = "cutBoard";
            board->touchable = false;
            board->setPosition(5, 345);
            _board = addChild(std::move(board));
            auto layer = std::make_unique<eng::Sprite>();
            layer->name = "bodySp";
            _bodySp = addChild(std::move(layer));
            break;
        }
        case TOOL_PEELER: {
            _vHit.assign(kGridSide * kGridSide, HitPoint{0, 0, false});
            // Only a placeholder: startPeel() replaces it with a texture of the skin's own size.
            _skinRender =
                std::make_shared<eng::RenderTexture>(100, 100, Assets::contentScaleFactor());
            auto skin = std::make_unique<eng::Image>(_skinRender);
            skin->name = "skinImg";
            skin->touchable = false;
            skin->visible = false;
            _skinImg = addChild(std::move(skin));
            // Never added to the display tree: it is only drawn into _skinRender to rub skin away.
            // Its 70 x 20 size and centred pivot must match the stamp in peel(), or what looks
            // peeled and what counts as peeled would differ.
            _eraser = std::make_unique<eng::Quad>(70, 20, 0xFFFFFF);
            _eraser->pivotX = 35;
            _eraser->pivotY = 10;
            _eraser->blendMode = eng::BlendMode::Erase;
            auto peeler = stillClip(pictures.body);
            peeler->name = "peeler";
            peeler->pivotX = 73;
            peeler->pivotY = 10;
            peeler->setPosition(230, 410);
            peeler->visible = false;
            peeler->touchable = false;
            _peeler = addChild(std::move(peeler));
            break;
        }
        case TOOL_KNIFE: {
            for (size_t i = 0; i < _lines.size(); ++i) {
                auto line = std::make_unique<eng::Image>(pictures.lines.at(i));
                line->name = kLineNames[i];
                // The pivot lies on the dashes, 5 units from the right edge, so a line's x and y
                // are the place where the knife has to go.
                line->pivotX = line->quadWidth() - 5;
                line->pivotY = line->quadHeight() / 2;
                line->touchable = false;
                line->visible = false;
                line->x = kOutOfReachX;
                _lines[i] = addChild(std::move(line));
            }
            setLine(LINE_S);
            auto arrow = std::make_unique<ArrowObj>();
            arrow->name = "arrow";
            arrow->touchable = false;
            arrow->visible = false;
            _arrow = addChild(std::move(arrow));
            // Hints and the flash lie over the bodies: they must never take a tap meant for one.
            auto hint = std::make_unique<eng::MovieClip>(pictures.tapHint, 24);
            hint->name = "touchArrow";
            hint->pivotX = hint->quadWidth() / 2;
            hint->pivotY = hint->quadHeight();
            hint->touchable = false;
            hint->visible = false;
            hint->stop();
            _touchArrow = addChild(std::move(hint));
            // Unlike the bodies and the knife, the tap hint and the flash play by time, so they
            // have to be on the juggler.
            juggler().add(_touchArrow);
            auto flash = std::make_unique<eng::MovieClip>(pictures.flash, 30);
            flash->name = "cutAni";
            flash->alignPivotCenter();
            flash->loop = false;
            flash->touchable = false;
            flash->stop();
            flash->setCurrentFrame(4);
            _cutAni = addChild(std::move(flash));
            juggler().add(_cutAni);
            auto knife = stillClip(pictures.body);
            knife->name = "knife";
            knife->pivotX = 30;
            knife->pivotY = 80;
            knife->setCurrentFrame(1);
            knife->setPosition(kHomeX, kHomeY);
            knife->touchable = false;
            _knife = addChild(std::move(knife));
            // Over the knife's red handle the red arrow would be lost.
            setChildIndex(_arrow, numChildren() - 1);
            break;
        }
        default:
            break;
    }
}

void CutTemplete::addObj(int id, const Pictures& pictures) {
    // Looked up first, so an unknown id throws before anything has been added.
    const CutRecord& r = CutRecord::of(id);
    std::unique_ptr<eng::DisplayObject> body;
    if (id == PINEAPPLE) {
        // First frame is the skin, second the peeled fruit; the crown stands over the fruit.
        auto group = std::make_unique<eng::Sprite>();
        auto fruit = std::make_unique<eng::Image>(pictures.body.at(1));
        fruit->alignPivotCenter();
        group->addChild(std::move(fruit));
        auto crown = std::make_unique<eng::Image>(pictures.crown);
        crown->setPosition(-crown->quadWidth() / 2, -280);
        group->addChild(std::move(crown));
        // Skins stay out of the display tree. They are the untouched originals that startPeel()
        // copies, so an ingredient can be peeled again later.
        _vSkin[id] = std::make_unique<eng::Image>(pictures.body.at(0));
        body = std::move(group);
    } else {
        auto clip = stillClip(pictures.body);
        clip->alignPivotCenter();
        body = std::move(clip);
        if (pictures.skin) _vSkin[id] = std::make_unique<eng::Image>(pictures.skin);
    }
    body->name = pictures.bodyName;
    body->setPosition(r.body.x, r.body.y);
    body->visible = false;
    // Bodies take no touches until accept() turns them on for a tap step.
    body->touchable = false;
    // Bodies go into _bodySp because its clip rectangle cuts them away slice by slice. The pieces
    // are added outside it, so the clip does not touch them.
    _vBody[id] = _bodySp->addChild(std::move(body));
    if (!pictures.pieces.empty()) {
        auto pieces = stillClip(pictures.pieces);
        pieces->name = pictures.piecesName;
        pieces->alignPivotCenter();
        pieces->setPosition(r.pieces.x, r.pieces.y);
        pieces->visible = false;
        pieces->touchable = false;
        _vCutBody[id] = addChild(std::move(pieces));
    }
}

// --- scene and ingredient lifecycle ---

void CutTemplete::initTemplete(bool teachSaw) {
    // Puts the board back to the start of a scene. No ingredient is current while _nowType is -1,
    // and cut() and destroyObj() then do nothing.
    visible = true;
    _teachSaw = teachSaw;
    _cutFlag = false;
    _peelFlag = false;
    _curFruit = nullptr;
    _cutObj = nullptr;
    _nowType = -1;
    _step = 0;
    for (eng::Image* line : _lines) {
        line->visible = false;
        line->x = kOutOfReachX;
        line->rotation = 0;
    }
    hideArrow();
    _knife->setCurrentFrame(1);
    // The knife waits off screen until the first step that needs it calls knifeIn().
    _knife->setPosition(kOffScreenX, kHomeY);
    _knife->rotation = 0;
    _knifeTurn = 0;
}

// Ingredients that are peeled begin at step -1, all others at step 0. A potato goes through -1, 0
// and 1; a mushroom has only step 0.
void CutTemplete::showFood(int id) {
    CutRecord::CutType type = CutRecord::of(id).cutType;
    eng::Trace::emit("cutFood", {{"id", id}});
    showFood2(id, type == PEEL_CUT_ONCE || type == PEEL_CUT_TWICE ? -1 : 0);
    playSound(SoundMgr::SOUND_ppok_LOW);
}

// Does the entry action of a step, picks its guide line and plans the guide. Step 0 usually drops
// the body in, except after peeling, when it is already there.
void CutTemplete::showFood2(int id, int step) {
    const CutRecord& r = CutRecord::of(id);
    eng::DisplayObject* body = _vBody[id];
    eng::MovieClip* pieces = _vCutBody[id];
    switch (r.cutType) {
        case CUT_ONCE:
        case CUT_CUT:
        case CUT_ONCE_PUSH:
            if (step == 0) {
                dropIn(body, r.body.y);
                knifeIn();
                take(id);
                noClip();
            } else if (r.cutType == CUT_CUT) {
                // In the second step the body is out of the way and the pieces clip is what gets
                // cut.
                body->visible = false;
                pieces->visible = true;
            } else {
                // The second step is tapped, so the body starts to take touches and the knife
                // fades.
                accept(body, true);
                knifeAway();
            }
            break;
        case CUT_ROLL_CUT:
            if (step == 0) {
                body->rotation = 0;
                dropIn(body, r.body.y);
                knifeIn();
                take(id);
                noClip();
            } else {
                turnBody(id);
            }
            break;
        case PEEL_CUT_ONCE:
        case PEEL_CUT_TWICE:
            if (step == -1) {
                startPeel(id);
            } else if (step == 0) {
                knifeIn();
                take(id);
                noClip();
                // The pineapple has only one cutting step, so it is turned on entering it; the
                // potato is cut once upright and turns for step 1.
                if (id == PINEAPPLE) turnBody(id);
            } else {
                turnBody(id);
            }
            break;
        case CUT_PUSH:
            dropIn(body, r.body.y);
            accept(body, true);
            knifeAway();
            _curFruit = body;
            break;
        case CUT_PUSH_ONCE:
            if (step == 0) {
                dropIn(body, r.body.y);
                accept(body, true);
                knifeAway();
                take(id);
                noClip();
            } else {
                body->visible = false;
                pieces->visible = true;
                knifeIn();
            }
            break;
    }
    // Tap steps and the peel step have no guide line, and their records may leave it empty. Only
    // for the other steps is it read.
    if (!isTapStep(r.cutType, step) && step >= 0) {
        setLine(step == 0 ? r.line1->kind : r.line2->kind);
    }
    _step = step;
    _nowType = id;
    eng::Trace::emit("cutStep", {{"id", id}, {"step", step}});
    // The id is kept so that chkLast() can cancel the guide when the player finishes the step
    // before it appears.
    _guideCall = juggler().delayCall(*this, 0.3, [this, id, step] { showGuide(id, step); });
}

void CutTemplete::showGuide(int id, int step) {
    hideGuide();
    const CutRecord& r = CutRecord::of(id);
    if (isTapStep(r.cutType, step)) {
        _touchArrow->setPosition(r.hint1.x, r.hint1.y);
        _touchArrow->visible = true;
        _touchArrow->setCurrentFrame(0);
        _touchArrow->play();
        return;
    }
    // Peeling and step 0 share the first hint.
    const CutRecord::Hint& hint = step == 1 ? r.hint2 : r.hint1;
    if (step >= 0) {
        const CutRecord::Line& rec = step == 0 ? *r.line1 : *r.line2;
        float turn = rec.rotation * kRadPerDeg;
        _line->setPosition(rec.x, rec.y);
        _line->rotation = turn;
        _line->visible = true;
        // Set for every cutting guide, also to 0, so that a slanted flash is not carried over to
        // an upright line.
        _cutAni->rotation = turn;
        if (rec.rotation != 0) {
            juggler().tween(_knife, 0.2).rotateTo(turn);
            // The knife turns over 0.2 s, so its own rotation may still read 0. The target is kept
            // here so that hideGuide() knows there is a turn to undo.
            _knifeTurn = turn;
        }
    }
    _arrow->setPosition(hint.x, hint.y);
    _arrow->rotation = hint.rotation * kRadPerDeg;
    _arrow->visible = true;
    // The sawing arrow is shown once for each initTemplete() that asks for it, with the first
    // cutting guide. Peel and tap guides do not use it up.
    const bool saw = _teachSaw && step >= 0;
    if (saw) {
        _teachSaw = false;
        eng::Trace::emit("sawHint", {{"id", id}, {"step", step}});
    }
    _arrow->play(saw);
}

// Puts away only the current line, so it has to run before setLine() chooses another, or the old
// line would stay on the board.
void CutTemplete::hideGuide() {
    _line->visible = false;
    _line->x = kOutOfReachX;
    _line->rotation = 0;
    // A turn that has not moved the knife yet still has to be undone.
    if (_knife->rotation != 0 || _knifeTurn != 0) juggler().tween(_knife, 0.2).rotateTo(0);
    _knifeTurn = 0;
}

void CutTemplete::hideArrow() {
    _arrow->stop();
    _arrow->visible = false;
    _arrow->rotation = 0;
    _touchArrow->stop();
    _touchArrow->visible = false;
}

// Ends a step if its clip has reached the last frame, otherwise returns false and changes nothing.
// Modes 0 and 1 watch the body: 0 finishes the ingredient, 1 goes on to the next step. Mode 2
// watches the pieces and finishes the ingredient. A body of five frames is done at frame 4, after
// the fourth cut.
bool CutTemplete::chkLast(int mode) {
    if (mode == 0 || mode == 1) {
        if (!onLastFrame(_curFruit)) return false;
        // Taps count from a step's entry: a step tapped through before its hint is due gets none.
        juggler().removeByID(_guideCall);
        hideGuide();
        if (mode == 0) {
            PreNextObj();
        } else {
            int id = _nowType;
            // The step changes now and not 0.3 s later, so a touch in between is already judged by
            // the new step. The delayed call gets its own copies of id and step.
            int step = ++_step;
            juggler().delayCall(*this, 0.3, [this, id, step] { showFood2(id, step); });
        }
        return true;
    }
    if (!onLastFrame(_cutObj)) return false;
    juggler().removeByID(_guideCall);
    // Set only for ingredients that slice() clips. Width 0 hides the last remainder of the body,
    // leaving just the pieces.
    if (_bodySp->clipRect) {
        _nowRect.width = 0;
        _bodySp->clipRect = _nowRect;
    }
    hideGuide();
    PreNextObj();
    return true;
}

void CutTemplete::PreNextObj() {
    eng::Trace::emit("cutDone", {{"id", _nowType}});
    nextObj();
}

void CutTemplete::visibleBody(int id) {
    eng::DisplayObject* body = _vBody[id];
    body->visible = true;
    body->alpha = 1;
}

void CutTemplete::destroyObj() {
    // Nothing to clear before the first ingredient of a scene.
    if (_nowType < 0) return;
    eng::DisplayObject* body = _vBody[_nowType];
    body->visible = false;
    body->rotation = 0;
    if (eng::MovieClip* pieces = _vCutBody[_nowType]) pieces->visible = false;
    if (_vSkin[_nowType]) _vSkin[_nowType]->visible = false;
    // The clip belongs to the shared layer, so leaving it on would cut off the next ingredient
    // too.
    noClip();
    _skinImg->visible = false;
}

void CutTemplete::destroyTemplete() {
    // Every handler goes, not only the knife's, so no step left half done can take a touch.
    while (!_listeners.empty()) {
        // accept() erases the entry it is given, so the map shrinks with every pass and the loop
        // ends.
        accept(const_cast<eng::DisplayObject*>(_listeners.begin()->first), false);
    }
}

// --- entry actions ---

void CutTemplete::dropIn(eng::DisplayObject* obj, float y) {
    // The object falls 100 units to y while it fades in, starting again from its first frame. The
    // 0.3 s equal the delay of the guide, which appears as the object lands.
    obj->visible = true;
    if (eng::MovieClip* clip = asClip(obj)) clip->setCurrentFrame(0);
    obj->y = y - 100;
    obj->alpha = 0;
    juggler().tween(obj, 0.3).animate(eng::TweenProperty::Y, y).fadeTo(1);
}

void CutTemplete::knifeIn() {
    accept(_knife, true);
    // Coming back from off screen or from a fade, it comes to its rest place: the faded knife
    // still takes touches, so a finger may have left it anywhere.
    if (_knife->x > 480 || _knife->alpha < 1)
        juggler().tween(_knife, 0.3).moveTo(kHomeX, kHomeY).fadeTo(1);
}

void CutTemplete::knifeAway() {
    // Already faded out, so there is nothing to do. Otherwise the knife goes home only after 0.2
    // s, when it can no longer be seen jumping.
    if (_knife->alpha <= 0) return;
    juggler().tween(_knife, 0.2).fadeTo(0);
    juggler().delayCall(*this, 0.2, [this] { resetKnife(); });
}

// Makes this ingredient the one that cut() works on. _cutObj is null for ingredients without
// pieces.
void CutTemplete::take(int id) {
    _curFruit = _vBody[id];
    _cutObj = _vCutBody[id];
    if (_cutObj) _cutObj->setCurrentFrame(0);
}

void CutTemplete::noClip() {
    _bodySp->clipRect.reset();
}

void CutTemplete::turnBody(int id) {
    playSound(SoundMgr::SOUND_booook);
    juggler().tween(_vBody[id], 0.3).rotateTo(kQuarterTurn);
}

// Sets up the peel step: the peeler replaces the knife, and a fresh copy of the skin slides in
// over the place where the body will appear.
void CutTemplete::startPeel(int id) {
    const CutRecord& r = CutRecord::of(id);
    _peelFlag = true;
    _peeler->setPosition(kPeelerX, kPeelerY);
    _peeler->alpha = 0;
    _peeler->visible = true;
    juggler().tween(_peeler, 0.2).fadeTo(1);
    accept(_peeler, true);
    knifeAway();

    eng::Image& skin = *_vSkin[id];
    float w = skin.quadWidth(), h = skin.quadHeight();
    // The peeler erases from this texture, so each peeling gets a new one with the whole skin
    // drawn into it.
    _skinRender = std::make_shared<eng::RenderTexture>(static_cast<int>(w), static_cast<int>(h),
                                                       Assets::contentScaleFactor());
    _skinRender->clear();
    skin.setPosition(0, 0);
    _skinRender->draw(skin);
    _skinImg->setTexture(_skinRender);
    _skinImg->readjustSize();
    _skinImg->setPosition(r.skinPos.x, r.skinPos.y - 100);
    _skinImg->alpha = 0;
    _skinImg->visible = true;
    juggler().tween(_skinImg, 0.3).animate(eng::TweenProperty::Y, r.skinPos.y).fadeTo(1);

    for (int i = 0; i < kGridSide; ++i) {
        for (int j = 0; j < kGridSide; ++j) {
            // Dividing by 7 spreads eight points over the full side, both edges included: a skin
            // 140 wide has them at 0, 20, 40 and so on up to 140. They are in the skin's own
            // coordinates, as is the point given to peel().
            _vHit[static_cast<size_t>(i * kGridSide + j)] = {w / 7 * j, h / 7 * i, false};
        }
    }
    _hitCnt = 0;
    noClip();
    if (eng::MovieClip* clip = asClip(_vBody[id])) clip->setCurrentFrame(0);
    // The peeled body appears only when the skin has finished sliding in, so it is not seen bare
    // beforehand.
    juggler().delayCall(*this, 0.3, [this, id] { visibleBody(id); });
}

// --- gestures ---

void CutTemplete::accept(eng::DisplayObject* obj, bool on) {
    // Turns touches for an object on or off. The map holds at most one listener per object, so
    // asking twice for the same state does no harm.
    auto it = _listeners.find(obj);
    if (on && it == _listeners.end()) {
        _listeners[obj] = obj->addEventListener(eng::TouchEvent::TOUCH,
                                                [this, obj](eng::Event& e) { cutHandler(e, obj); });
    } else if (!on && it != _listeners.end()) {
        obj->removeEventListener(eng::TouchEvent::TOUCH, it->second);
        _listeners.erase(it);
    }
    obj->touchable = on;
}

bool CutTemplete::accepts(const eng::DisplayObject* obj) const {
    return _listeners.count(obj) > 0;
}

void CutTemplete::cutHandler(eng::Event& event, eng::DisplayObject* receiver) {
    auto* touchEvent = dynamic_cast<eng::TouchEvent*>(&event);
    // A receiver that has been switched off is ignored, even if an event still reaches this
    // handler.
    if (!touchEvent || !accepts(receiver)) return;
    const eng::Touch& touch = touchEvent->touch();
    switch (touch.phase) {
        case eng::TouchPhase::Began:
            if (receiver != _knife && receiver != _peeler && isTapStep()) {
                // A tap needs no backward stroke first, so it sets the flag that cut() asks for by
                // itself.
                _cutFlag = true;
                cut();
            }
            break;
        case eng::TouchPhase::Moved:
            if (receiver == _knife) moveKnife(touch.getMovement(this));
            if (receiver == _peeler) movePeeler(touch.getMovement(this));
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            // Lifting the finger disarms the knife, so the next stroke has to draw back again
            // before it can cut.
            _cutFlag = false;
            if (receiver == _knife) bringBackIntoReach(*_knife, kHomeX, kHomeY);
            if (receiver == _peeler) bringBackIntoReach(*_peeler, kPeelerX, kPeelerY);
            break;
    }
}

// Sawing: a backward move arms the knife, and a forward move of more than 2 with the hot spot on
// the line cuts. Moving by -5 arms it and +6 then cuts once; another +6 does nothing until the
// knife has gone back again. Moves from 0 to 2 neither arm nor cut. The limit of -1.5 is about -86
// degrees, so lines at 55 are still cut up and down.
void CutTemplete::moveKnife(eng::Point move) {
    _knife->x += move.x;
    _knife->y += move.y;
    // Turned to a -90 line, the knife cuts sideways: left arms, right cuts.
    bool sideways = _knife->rotation < -1.5f;
    float along = sideways ? move.x : move.y;
    if (along > 2 && hotSpotOnLine()) {
        cut();
    } else if (along < 0) {
        _cutFlag = true;
    }
}

void CutTemplete::bringBackIntoReach(eng::DisplayObject& tool, float homeX, float homeY) {
    // A tool let go with its hot spot off the screen could never be taken again, and the step
    // waiting for it never ends.
    if (tool.x >= 0 && tool.x <= 480 && tool.y >= 0 && tool.y <= 800) return;
    juggler().tween(&tool, 0.3).moveTo(homeX, homeY);
}

void CutTemplete::movePeeler(eng::Point move) {
    _peeler->x += move.x;
    _peeler->y += move.y;
    // Only downward strokes peel. Moving up just carries the peeler back.
    if (move.y <= 0) return;
    // The peeler's pivot, taken to the skin's coordinates, serves both the eraser and the hit
    // grid.
    eng::Point point =
        _skinImg->globalToLocal(_peeler->localToGlobal({_peeler->pivotX, _peeler->pivotY}));
    _eraser->setPosition(point.x, point.y);
    _skinRender->draw(*_eraser, std::nullopt, 1, eng::BlendMode::Erase);
    if (_peelFlag) {
        hideArrow();
        peel(point);
    }
}

bool CutTemplete::hotSpotOnLine() const {
    // Measured in the line's own coordinates, so the same test holds for slanted and sideways
    // lines. With a pivot at x 15, the hot spot counts between -9 and 39.
    eng::Point spot = _line->globalToLocal(_knife->localToGlobal({_knife->pivotX, _knife->pivotY}));
    // A fingertip wide, centred on the dashes (the line's pivot), however thin they are drawn.
    return spot.y >= 0 && spot.y < _line->quadHeight() &&
           std::abs(spot.x - _line->pivotX) < kLineReach;
}

// GARLIC is tapped all through, the egg in its first step and the pea in its second. These steps
// have no guide line and act on the touch going down.
bool CutTemplete::isTapStep(CutRecord::CutType type, int step) {
    return type == CUT_PUSH || (type == CUT_PUSH_ONCE && step == 0) ||
           (type == CUT_ONCE_PUSH && step == 1);
}

bool CutTemplete::isTapStep() const {
    return _nowType >= 0 && isTapStep(CutRecord::of(_nowType).cutType, _step);
}

// Does one cut or tap for the current step. The flag is cleared at once, so each arming gives at
// most one. In every case the frame advances before chkLast() reads it, and the effect comes
// before chkLast() too, because hiding the guide moves the line that the flash is placed on.
void CutTemplete::cut() {
    if (!_cutFlag || _nowType < 0) return;
    _cutFlag = false;
    const CutRecord& r = CutRecord::of(_nowType);
    switch (r.cutType) {
        case CUT_ONCE:
            traceCut("cut");
            advance(_curFruit);
            knifeEffect(*r.line1);
            chkLast(0);
            break;
        case CUT_ROLL_CUT:
        case PEEL_CUT_TWICE:
        case CUT_CUT:
            traceCut("cut");
            if (_step == 0) {
                advance(_curFruit);
                knifeEffect(*r.line1);
                chkLast(1);
            } else if (r.cutType == CUT_CUT) {
                advance(_cutObj);
                knifeEffect(*r.line2);
                chkLast(2);
            } else {
                // The whole body is still there after its turn, so the pieces grow while the clip
                // takes it away from the right.
                slice(*r.line2);
                knifeEffect(*r.line2);
                chkLast(2);
            }
            break;
        case PEEL_CUT_ONCE:
            traceCut("cut");
            slice(*r.line1);
            knifeEffect(*r.line1);
            chkLast(2);
            break;
        case CUT_PUSH:
            traceCut("tap");
            advance(_curFruit);
            tapEffect();
            // The body stops taking taps only once it is finished; until then every tap moves it
            // one frame on.
            if (chkLast(0)) accept(_curFruit, false);
            break;
        case CUT_PUSH_ONCE:
            if (_step == 0) {
                traceCut("tap");
                advance(_curFruit);
                tapEffect();
                if (chkLast(1)) accept(_curFruit, false);
            } else {
                traceCut("cut");
                advance(_cutObj);
                knifeEffect(*r.line2);
                chkLast(2);
            }
            break;
        case CUT_ONCE_PUSH:
            if (_step == 0) {
                // A single cut ends this step, without a look at the last frame: the frames left
                // in the body are for the taps that follow.
                traceCut("cut");
                advance(_curFruit);
                playFlash();
                playSound(SoundMgr::SOUND_DOMA_KNIFE);
                hideGuide();
                hideArrow();
                _step = 1;
                int id = _nowType;
                juggler().delayCall(*this, 0.3, [this, id] { showFood2(id, 1); });
            } else {
                traceCut("tap");
                advance(_curFruit);
                playSound(SoundMgr::SOUND_ppok_HIGH);
                showOrAdvancePieces();
                hideArrow();
                // The pieces decide the end here, not the body that is being tapped.
                if (chkLast(2)) accept(_curFruit, false);
            }
            break;
    }
}

void CutTemplete::advance(eng::DisplayObject* obj) {
    if (eng::MovieClip* clip = asClip(obj)) clip->setCurrentFrame(clip->currentFrame() + 1);
}

// The first call shows frame 0 and later ones move on, so a clip of four frames is complete after
// four taps.
void CutTemplete::showOrAdvancePieces() {
    if (!_cutObj->visible) {
        _cutObj->visible = true;
        _cutObj->setCurrentFrame(0);
    } else {
        advance(_cutObj);
    }
}

void CutTemplete::playFlash() {
    _cutAni->setPosition(_line->x, _line->y);
    _cutAni->setCurrentFrame(0);
    _cutAni->play();
}

// The flash marks the cut just made, so it has to be placed before the line moves on to the next
// one.
void CutTemplete::knifeEffect(const CutRecord::Line& rec) {
    playFlash();
    _line->x += rec.dx;
    _line->y += rec.dy;
    playSound(SoundMgr::SOUND_DOMA_KNIFE);
    hideArrow();
}

// Turns one more strip of the body into pieces. The first slice starts from the body's right edge,
// or from a fixed 300 for the pineapple, and every slice adds the negative dx: the pineapple's
// clip width goes 260, 220, 180.
void CutTemplete::slice(const CutRecord::Line& rec) {
    if (!_cutObj->visible) {
        _cutObj->visible = true;
        _cutObj->setCurrentFrame(0);
        _nowRect.width =
            _nowType == PINEAPPLE ? kPineappleClipStart : _curFruit->x + _curFruit->width() / 2;
    } else {
        advance(_cutObj);
    }
    _nowRect.width += rec.dx;
    _bodySp->clipRect = _nowRect;
}

void CutTemplete::tapEffect() {
    hideArrow();
    playSound(SoundMgr::SOUND_ppok_HIGH);
}

// Counts each grid point under the peeler once, however often it is rubbed, and ends the step when
// the record's number is reached.
void CutTemplete::peel(eng::Point point) {
    eng::Rectangle stamp{point.x - 35, point.y - 10, 70, 20};
    int before = _hitCnt;
    for (HitPoint& hit : _vHit) {
        if (!hit.covered && stamp.contains({hit.x, hit.y})) {
            hit.covered = true;
            ++_hitCnt;
        }
    }
    if (_hitCnt != before) eng::Trace::emit("peel", {{"id", _nowType}, {"hits", _hitCnt}});
    if (_hitCnt < CutRecord::of(_nowType).hitMaxCnt) return;
    _peelFlag = false;
    // The step ends with some points still uncovered, so the remaining scraps of skin are wiped
    // away here.
    _skinRender->clear();
    accept(_peeler, false);
    juggler().tween(_peeler, 0.3).fadeTo(0);
    juggler().delayCall(*this, 0.3, [this] { resetPeeler(); });
    int id = _nowType;
    // Comes after the 0.3 s in which the peeler fades and is put away, so the knife enters a clear
    // board.
    juggler().delayCall(*this, 0.5, [this, id] { showFood2(id, 0); });
}

// The alpha is left at 0 on purpose of knifeIn(), which takes a faded knife as the sign to bring
// it back.
void CutTemplete::resetKnife() {
    _knife->setPosition(kHomeX, kHomeY);
    _knife->rotation = 0;
}

void CutTemplete::resetPeeler() {
    _peeler->setPosition(kHomeX, kHomeY);
    _peeler->visible = false;
}

void CutTemplete::setLine(int kind) {
    // The current line carries the name "line" so it can be found on screen.
    for (size_t i = 0; i < _lines.size(); ++i) _lines[i]->name = kLineNames[i];
    _line = _lines.at(static_cast<size_t>(kind));
    _line->name = "line";
}

void CutTemplete::traceCut(const char* action) {
    eng::Trace::emit("cut", {{"id", _nowType}, {"step", _step}, {"action", action}});
    // The action is compared as text, since comparing the two pointers would not be reliable. A
    // cut gives a slightly longer pulse than a tap.
    eng::Haptic::shared().pulse(action, std::string(action) == "cut" ? 0.03 : 0.02);
}

}  // namespace lumo
