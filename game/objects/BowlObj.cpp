/*
 * Shows the contents of the dough bowl and changes them step by step. The constructor creates the
 * pictures and registers the contents with MixBowl; fill() then reveals ingredients one at a time,
 * replaces them with the mixture and advances its frames. init() puts back what fill() moves or
 * advances, so the bowl can be used again.
 */
#include "game/objects/BowlObj.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"

namespace lumo {

namespace {
// The resting height of the wheat, and how far below it the wheat starts: it rises from y 70 to
// 40.
constexpr float kWheatY = 40;
constexpr float kWheatDrop = 30;
}  // namespace

BowlObj::BowlObj() {
    name = "bowlObj";
    const eng::TextureAtlas* atlas = Assets::getAtlas3();
    addPicture("bowlB", atlas, "bowlB0000", 0, 0);
    _wheat = addPicture("wheat", atlas, "mWheat0000", 23, kWheatY);
    _water = addPicture("water", atlas, "mMilk0000", 47, 72);
    _egg1 = addPicture("egg1", atlas, "mEgg10000", 87, 55);
    _egg2 = addPicture("egg2", atlas, "mEgg20000", 127, 115);
    _oil = addPicture("oil", atlas, "mOil0000", 125, 70);
    _mixture = addFrames("mixture", atlas, "mixture", 26, 50);
    addPicture("bowlF", atlas, "bowlF0000", -1, 122);
    // Only the six contents are registered; bowlB and bowlF, the bowl itself, are left out.
    for (eng::DisplayObject* content :
         std::initializer_list<eng::DisplayObject*>{_wheat, _water, _egg1, _egg2, _oil, _mixture})
        addContent(content);
}

void BowlObj::init() {
    MixBowl::init();
    // fill(0) animates this height and an interrupted rise would leave it anywhere between 70 and
    // 40.
    _wheat->y = kWheatY;
    _mixture->setCurrentFrame(0);
}

void BowlObj::fill(int state) {
    eng::Juggler& juggler = eng::Juggler::main();
    // States without a case, such as 2, change nothing.
    switch (state) {
        case 0:
            _wheat->visible = true;
            // Starts transparent and 30 lower, then rises and fades in together over two seconds.
            _wheat->alpha = 0;
            _wheat->y = kWheatY + kWheatDrop;
            juggler.tween(_wheat, 2).moveTo(_wheat->x, kWheatY).fadeTo(1);
            break;
        case 1:
            fadeIn(_water, 1.5);
            break;
        case 3:
            fadeIn(_egg1, 0.5);
            break;
        case 4:
            fadeIn(_egg2, 0.5);
            break;
        case 5:
            fadeIn(_oil, 1);
            break;
        case 6:
            // The mixture takes the place of all five ingredients at once, so they must be hidden
            // in the same step.
            for (eng::DisplayObject* p :
                 std::initializer_list<eng::DisplayObject*>{_wheat, _water, _egg1, _egg2, _oil})
                p->visible = false;
            _mixture->visible = true;
            _mixture->setCurrentFrame(0);
            break;
        case 7:
            // States 7 and 8 only change the frame; the mixture becomes visible in state 6, which
            // therefore has to come first.
            _mixture->setCurrentFrame(1);
            break;
        case 8:
            _mixture->setCurrentFrame(2);
            flash(_mixture);
            break;
        default:
            break;
    }
}

}  // namespace lumo
