#include "game/objects/DisplayObj.h"

#include "engine/display/Quad.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"

namespace lumo {

namespace {
constexpr eng::Rectangle PICKER = {60, 240, 360, 270};
}

DisplayObj::DisplayObj(InGame& game)
    : StationStandIn(game, "꾸미기 고르기", "Choose a Decoration", PICKER) {
    name = "displayObj";
    // The dim layer takes the touches that miss the card, as a modal picker does.
    auto mk = std::make_unique<eng::Quad>(480, 800, 0x000000);
    mk->name = "mk";
    mk->alpha = 0.5f;
    addChildAt(std::move(mk), 0);
    const float w = 96, h = 64, gap = 12;
    for (int i = 0; i < ITEMS; ++i) {
        const std::string n = std::to_string(i + 1);
        addButton("item" + std::to_string(i), n, n, {18 + i * (w + gap), 104, w, h}, [this, i] {
            hide();
            _game.setDeco("deco" + std::to_string(_type), i);
        });
    }
    addButton("backBtn", "닫기", "Back", {110, 190, 140, 56}, [this] {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
        hide();
    });
}

void DisplayObj::init(int category) {
    _type = category;
    setNote("종류 " + std::to_string(category), "Category " + std::to_string(category));
    show();
}

}  // namespace lumo
