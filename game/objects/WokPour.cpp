/*
 * Plays one pouring action as a chain of numbered steps on the wok. Step 0 brings the container in
 * and makes it tappable, step 1 tilts it, step 2 pours, step 3 ends the pour and step 4 takes the
 * container away; OIL2 and the two bowl forms already leave in step 3. Steps 2 to 4 are reached
 * through later(), which goes back through the wok's act() with the action's name, and the last
 * step calls nextAct(). No progress is stored here, so the step number carries the whole state.
 */
#include "game/objects/WokPour.h"

#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/display/MovieClip.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/FrypanObj.h"

namespace lumo {

namespace {

// Spec angles are in degrees but rotations in radians: -90 becomes about -1.571.
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180;

}  // namespace

// Keeps plain pointers, so the display objects must outlive the action. Which may be null depends
// on the form: OYSTER never touches the drop and OIL2 never touches the added picture, while the
// other forms use both.
WokPour::WokPour(const Spec& spec, eng::DisplayObject* box, eng::MovieClip* drop,
                 eng::DisplayObject* added)
    : _spec(spec), _box(box), _drop(drop), _added(added) {}

void WokPour::sound(const char* cls) {
    SoundMgr::getInstance().playSound(cls);
}

void WokPour::replay(eng::MovieClip* clip) {
    clip->visible = true;
    clip->stop();
    clip->play();
}

void WokPour::hideDrop() const {
    _drop->stop();
    _drop->visible = false;
}

// Captures the name pointer and the wok rather than this object. The name's characters must
// therefore stay valid until the call runs.
void WokPour::later(FrypanObj& wok, double seconds, int step) const {
    eng::Juggler::main().delayCall(wok, seconds,
                                   [&wok, action = _spec.name, step] { wok.act(action, step); });
}

void WokPour::run(int step, FrypanObj& wok) const {
    // Null when the container is a plain picture; the cap frames are then skipped. JANG replays
    // this clip in step 2, so its container has to be a MovieClip.
    auto* capped = dynamic_cast<eng::MovieClip*>(_box);
    const float tilt = bowl() ? 0.3f : 0.5f;
    switch (step) {
        case 0: {
            _box->visible = true;
            _box->rotation = 0;
            _box->alpha = 1;
            if (capped) capped->setCurrentFrame(0);
            // The paste bowl comes from the left, everything else from the right.
            _box->setPosition(_spec.form == JANG ? _spec.x - 200 : _spec.x + 200, _spec.y);
            eng::Juggler::main()
                .tween(_box, 0.5, bowl() ? eng::Ease::CircOut : eng::Ease::EaseOut)
                .moveTo(_spec.x, _spec.y);
            // Tapping becomes possible only when the 0.5 s slide has ended, so the tilt never
            // starts from a place on the way.
            eng::Juggler::main().delayCall(wok, 0.5, [&wok, box = _box] { wok.attachTap(box); });
            break;
        }
        case 1:
            // Detached first, so that a second tap during the tilt cannot start the pour twice.
            wok.detachTap();
            if (_spec.capSound && capped) {
                capped->setCurrentFrame(1);
                sound(_spec.capSound);
            }
            eng::Juggler::main().tween(_box, tilt).rotateTo(_spec.angle * kRadPerDeg);
            // The pour waits for the tilt to finish: 0.3 s for bowls, 0.5 s for the others, and
            // 0.55 s for OYSTER.
            later(wok, _spec.form == OYSTER ? 0.55 : tilt, 2);
            break;
        case 2:
            if (_spec.form == OYSTER) {
                eng::Juggler::main().tween(_box, 0.4, eng::Ease::BackOut).moveTo(270, 290);
                _added->visible = true;
                _added->alpha = 0;
                eng::Juggler::main().tween(_added, 0.4, eng::Ease::CircIn).fadeTo(1);
                sound(_spec.pourSound);
                later(wok, 0.5, 3);
                break;
            }
            replay(_drop);
            // The drop falls from y 218 to 348 in 1.0 s. OIL moves on after 0.7 s with the drop
            // still falling and hides it only in step 4, 0.5 s later; OIL2 hides it in step 3
            // after 1.2 s. Both therefore show it for 1.2 s.
            if (_spec.form == OIL || _spec.form == OIL2) {
                _drop->y = 218;
                eng::Juggler::main().tween(_drop, 1.0).moveTo(_drop->x, 218 + 130);
                sound(_spec.pourSound);
                later(wok, _spec.form == OIL ? 0.7 : 1.2, 3);
            } else if (_spec.form == WATER) {
                // The added object must be a MovieClip for WATER, as the cast is not checked. The
                // water rises 30 units, from y 388 to 358, and step 3 follows 0.1 s after it has
                // settled.
                auto* water = static_cast<eng::MovieClip*>(_added);
                water->visible = true;
                water->setCurrentFrame(0);
                water->alpha = 1;
                water->y = 388;
                eng::Juggler::main().tween(water, 1.0).moveTo(water->x, 358);
                eng::Juggler::main().delayCall(wok, 0.1,
                                               [pourSound = _spec.pourSound] { sound(pourSound); });
                later(wok, 1.1, 3);
            } else if (_spec.form == STARCH) {
                _added->visible = true;
                _added->alpha = 0;
                eng::Juggler::main().tween(_added, 0.3).fadeTo(1);
                eng::Juggler::main().delayCall(wok, 0.1,
                                               [pourSound = _spec.pourSound] { sound(pourSound); });
                later(wok, 0.8, 3);
            } else {
                _added->visible = true;
                _added->alpha = 0;
                eng::Juggler::main().tween(_added, 0.5).fadeTo(1);
                if (_spec.form == JANG) replay(capped);
                sound(_spec.pourSound);
                later(wok, _spec.form == JANG ? 0.8 : 0.6, 3);
            }
            break;
        case 3:
            // Slides out still tilted; step 0 sets the rotation back to 0 the next time.
            if (_spec.form == OIL2) {
                hideDrop();
                eng::Juggler::main().tween(_box, 0.5).moveTo(_box->x + 300, _box->y);
                eng::Juggler::main().delayCall(wok, 0.6, [&wok] { wok.nextAct(); });
                break;
            }
            // Bowls turn upright while they slide out, so they need no step 4. JANG goes back to
            // the left, where it came from, and STARCH to the right.
            if (bowl()) {
                hideDrop();
                eng::Juggler::main()
                    .tween(_box, 0.5)
                    .moveTo(_spec.form == JANG ? _box->x - 200 : _box->x + 200, _box->y)
                    .rotateTo(0);
                eng::Juggler::main().delayCall(wok, 0.6, [&wok] { wok.nextAct(); });
                break;
            }
            // Step 2 moved this container to (270, 290), so it returns to its working place before
            // step 4 shifts it out relative to its current x.
            if (_spec.form == OYSTER) {
                eng::Juggler::main().tween(_box, 0.5).moveTo(_spec.x, _spec.y).rotateTo(0);
            } else {
                if (_spec.form != OIL) hideDrop();
                eng::Juggler::main().tween(_box, 0.5).rotateTo(0);
            }
            if (_spec.form == OIL) {
                // The oil spreads from the middle rather than fading in.
                _added->visible = true;
                _added->alpha = 1;
                _added->setScale(0);
                eng::Juggler::main().tween(_added, 0.5, eng::Ease::CircOut).scaleTo(1);
            }
            later(wok, 0.5, 4);
            break;
        case 4:
            if (_spec.form == OIL) hideDrop();
            eng::Juggler::main().tween(_box, 0.5).moveTo(_box->x + 200, _box->y);
            // 0.1 s longer than the slide, so the container has stopped before the next action
            // begins.
            eng::Juggler::main().delayCall(wok, 0.6, [&wok] { wok.nextAct(); });
            break;
        default:
            break;
    }
}

}  // namespace lumo
