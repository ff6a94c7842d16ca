/*
 * Stacks the pictures of a bowl and its contents, and shows them by numbered stages. Stages 0 to 4
 * fade in one ingredient each, stage 5 swaps them all for the mixture clip, and stage 6 moves that
 * clip to its second frame.
 */
#include "game/objects/TangBowlObj.h"

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"

namespace lumo {

TangBowlObj::TangBowlObj() {
    name = "bowlObj";
    const eng::TextureAtlas* atlas = Assets::getAtlas3();
    addPicture("bowlB", atlas, "tangBowlB0000", 0, 0);
    _meat = addPicture("meat", atlas, "tangMeat0000", 50, 77);
    _egg1 = addPicture("egg1", atlas, "mEgg10000", 87, 55);
    _egg2 = addPicture("egg2", atlas, "mEgg20000", 127, 115);
    _salt = addPicture("salt", atlas, "salt0000", 73, 67);
    _pepper = addPicture("pepper", atlas, "pepper0000", 67, 91);
    _starch = addPicture("starch", Assets::getAtlas(), "starch0000", 56, 76);
    _mixture = addFrames("mixture", atlas, "tangMix", 26, 65);
    // The front of the bowl is added after the contents so that it covers their lower edges; a new
    // ingredient has to be added before it.
    addPicture("bowlF", atlas, "tangBowlT0000", -1, 122);
    for (eng::DisplayObject* content : std::initializer_list<eng::DisplayObject*>{
             _meat, _egg1, _egg2, _salt, _pepper, _starch, _mixture})
        addContent(content);
}

void TangBowlObj::init() {
    // The base class resets first, so that showing the meat afterwards has the last word.
    MixBowl::init();
    _meat->visible = true;
    _mixture->setCurrentFrame(0);
}

void TangBowlObj::fill(int state) {
    switch (state) {
        case 0:
            fadeIn(_egg1, 0.5);
            break;
        case 1:
            fadeIn(_egg2, 0.5);
            break;
        case 2:
            fadeIn(_salt, 1);
            break;
        case 3:
            fadeIn(_pepper, 1);
            break;
        case 4:
            fadeIn(_starch, 1);
            break;
        case 5:
            for (eng::DisplayObject* p : std::initializer_list<eng::DisplayObject*>{
                     _meat, _egg1, _egg2, _salt, _pepper, _starch})
                p->visible = false;
            _mixture->visible = true;
            _mixture->setCurrentFrame(0);
            break;
        case 6:
            // Relies on stage 5 having made the mixture visible, since this stage does not do so
            // itself.
            _mixture->setCurrentFrame(1);
            flash(_mixture);
            break;
        default:
            break;
    }
}

}  // namespace lumo
