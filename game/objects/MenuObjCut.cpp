/*
 * Supplies the cutting board with its pictures and with the order of its ingredients. The
 * constructor registers tools and foods once; init() then picks the queue for a scene and shows
 * the first food. nextObj() takes the following id, swaps the foods with two delayed calls, and
 * clears the scene when the queue has run out.
 */
#include "game/objects/MenuObjCut.h"

#include "engine/animation/Juggler.h"
#include "game/Assets.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {

CutTemplete::Frames frames(const std::string& base) {
    return Assets::frames(Assets::getAtlas2(), base);
}

std::shared_ptr<eng::Texture> texture(const std::string& name) {
    return Assets::texture(Assets::getAtlas2(), name);
}

// A food given no pieces name keeps the pieces and piecesName of a fresh Pictures.
CutTemplete::Pictures ingredient(const std::string& body, const std::string& pieces = {}) {
    CutTemplete::Pictures p;
    p.body = frames(body);
    p.bodyName = body;
    if (!pieces.empty()) {
        p.pieces = frames(pieces);
        p.piecesName = pieces;
    }
    return p;
}

// Ids stand in serving order and may repeat: scene 11 queues CUT_PINEAPPLE three times, so that
// food comes back three times in a row.
std::deque<int> sceneList(int scene) {
    using C = CutTemplete;
    switch (scene) {
        case 1:
            return {C::MEAT,  C::GONION, C::PUMPKIN, C::CARROT, C::MUSHROOM,
                    C::ONION, C::GARLIC, C::POTATO,  C::CABBAGE};
        case 8:
            return {C::JULIENNE_CUCUMBER, C::EGG, C::PEA};
        case 11:
            return {C::MEAT,      C::CUCUMBER,      C::CARROT,        C::ONION,
                    C::PINEAPPLE, C::CUT_PINEAPPLE, C::CUT_PINEAPPLE, C::CUT_PINEAPPLE};
        default:
            return {};
    }
}

}  // namespace

MenuObjCut::MenuObjCut(CookingHost& game) : CutTemplete(game) {
    name = "menuObjCut";
    build();
    visible = false;
}

// Each id used in sceneList() needs an addObj() here, since showFood() is handed nothing but the
// id.
void MenuObjCut::build() {
    Pictures board;
    board.body = {texture("cutBoard0000")};
    addTool(TOOL_BOARD, board);

    addObj(CABBAGE, ingredient("cabbage"));
    addObj(ONION, ingredient("onion", "pOnion"));
    addObj(GONION, ingredient("gonion"));
    addObj(MUSHROOM, ingredient("mushroom"));
    addObj(MEAT, ingredient("meat", "pMeat"));
    addObj(PUMPKIN, ingredient("pumpkin", "pPumpkin"));
    addObj(CARROT, ingredient("carrot", "pCarrot"));
    Pictures potato = ingredient("potato", "pPotato");
    // Potato's skin and pineapple's crown are not covered by ingredient(), so they are set before
    // the pictures are registered.
    potato.skin = texture("sPotato0000");
    addObj(POTATO, potato);
    addObj(GARLIC, ingredient("garlic"));
    addObj(JULIENNE_CUCUMBER, ingredient("JulienneCucumberA", "JulienneCucumberB"));
    addObj(EGG, ingredient("breakEgg", "cleanEgg"));
    addObj(PEA, ingredient("pea", "pPea"));
    addObj(CUCUMBER, ingredient("cucumberA", "cucumberB"));
    Pictures pineapple = ingredient("sPineapple", "pPineapple");
    pineapple.crown = texture("pineappleHead0000");
    addObj(PINEAPPLE, pineapple);
    addObj(CUT_PINEAPPLE, ingredient("cutPineappleA", "cutPineappleB"));

    Pictures peeler;
    peeler.body = frames("peeler");
    addTool(TOOL_PEELER, peeler);

    Pictures knife;
    knife.body = frames("knife");
    knife.lines = {texture("lineS0000"), texture("lineM0000"), texture("lineB0000"),
                   texture("lineBB0000")};
    knife.tapHint = frames("touchArrow");
    knife.flash = frames("cutAni");
    addTool(TOOL_KNIFE, knife);
}

void MenuObjCut::init(int scene) {
    // A dish's first board scene teaches the saw motion on its first knife step.
    initTemplete(scene == 1 || scene == 11);
    _objArr = sceneList(scene);
    // An unlisted scene stops here with no food shown; front() on an empty deque would be
    // undefined.
    if (_objArr.empty()) return;
    int first = _objArr.front();
    // The queue holds just the foods still to come: scene 8 shows JULIENNE_CUCUMBER and keeps EGG
    // and PEA.
    _objArr.pop_front();
    showFood(first);
}

void MenuObjCut::nextObj() {
    eng::Juggler& juggler = eng::Juggler::main();
    if (_objArr.empty()) {
        // No destroyObj() is scheduled on this path, so the last food is not swapped out during
        // the second before the scene is cleared.
        juggler.delayCall(*this, 1.0, [this] { _inGame.clearScene(); });
        return;
    }
    int next = _objArr.front();
    _objArr.pop_front();
    // The old food goes at 0.5 s and the new one comes at 0.7 s; the other way round, destroyObj()
    // would come after the new food. The id is copied into the call because the queue has already
    // moved on.
    juggler.delayCall(*this, 0.5, [this] { destroyObj(); });
    juggler.delayCall(*this, 0.7, [this, next] { showFood(next); });
}

void MenuObjCut::destroy() {
    destroyObj();
    destroyTemplete();
    visible = false;
}

}  // namespace lumo
