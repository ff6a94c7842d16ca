#include "game/objects/MenuObjDeco.h"

#include "engine/animation/Juggler.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"

namespace lumo {

const std::vector<int> MenuObjDeco::decoArr0 = {0, 1, 2, 3, 4, 5, 6};
const std::vector<int> MenuObjDeco::decoArr1 = {7, 1, 8, 4, 5, 6};

namespace {
constexpr eng::Rectangle STRIP = {10, 10, 465, 150};

std::pair<std::string, std::string> categoryLabel(int category) {
    switch (category) {
        case 0:
            return {"그릇", "Bowl"};
        case 7:
            return {"접시", "Plate"};
        case 8:
            return {"깨", "Seed"};
        default:
            return {std::to_string(category), std::to_string(category)};
    }
}
}  // namespace

MenuObjDeco::MenuObjDeco(InGame& game) : StationStandIn(game, "꾸미기", "Decorate", STRIP) {
    name = "decoMenu";
    const float w = 58, h = 64, gap = 4;
    for (const auto* menu : {&decoArr0, &decoArr1}) {
        const char* prefix = menu == &decoArr0 ? "noodleIcon" : "porkIcon";
        for (size_t i = 0; i < menu->size(); ++i) {
            const int category = (*menu)[i];
            auto [ko, en] = categoryLabel(category);
            addButton(prefix + std::to_string(category), ko, en, {12 + i * (w + gap), 70, w, h},
                      [this, category] {
                          SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
                          _game.showDisplayPop(category);
                      });
        }
    }
}

void MenuObjDeco::init(int scene) {
    _scene = scene;
    const bool noodles = scene == 9;
    for (int c : decoArr0) setButtonVisible("noodleIcon" + std::to_string(c), noodles);
    for (int c : decoArr1) setButtonVisible("porkIcon" + std::to_string(c), !noodles);
}

void MenuObjDeco::show() {
    StationStandIn::show();
    alpha = 0;
    eng::Juggler::main().tween(this, 0.3).fadeTo(1);
}

void MenuObjDeco::destroy() {
    hide();
}

}  // namespace lumo
