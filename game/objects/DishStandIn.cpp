/*
 * Plays the part of a finished dish with a card, a note and one button. init() clears the toppings
 * and shows the button; pressing it hides it and opens the game's decoration menu. Each topping
 * then arrives through setDeco(), which stores it and updates the count in the note.
 */
#include "game/objects/DishStandIn.h"

#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"

namespace lumo {

DishStandIn::DishStandIn(InGame& game, const std::string& objName, const std::string& ko,
                         const std::string& en)
    : StationStandIn(game, ko, en, CARD), _sauceBtn(objName + "Sauce") {
    name = objName;
    const float w = 260, h = 76;
    // Centred across the card with its lower edge 22 above the card's bottom.
    addButton(_sauceBtn, "소스 붓기", "Pour the Sauce",
              {(CARD.width - w) / 2, CARD.height - h - 22, w, h}, [this] {
                  // Hidden at once, so the sauce is poured once per init().
                  setButtonVisible(_sauceBtn, false);
                  SoundMgr::getInstance().playSound(SoundMgr::SOUND_SOURCE_QUICK_DROP);
                  setNote("위에서 토핑을 골라 꾸며요", "Pick toppings from the menu above");
                  _game.showDecoMenu();
              });
}

void DishStandIn::init() {
    _decorations.clear();
    setButtonVisible(_sauceBtn, true);
    setNote("", "");
    show();
}

void DishStandIn::setDeco(const std::string& name, int index) {
    // Repeats are kept as entries of their own, so the same topping placed twice counts as 2.
    _decorations.emplace_back(name, index);
    showCount();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_ppok_LOW);
}

void DishStandIn::showCount() {
    const std::string n = std::to_string(_decorations.size());
    // The English note needs the singular for one: "1 topping", then "2 toppings".
    setNote("토핑 " + n + "개를 올렸어요",
            n + (_decorations.size() == 1 ? " topping" : " toppings") + " on the dish");
}

void DishStandIn::destroy() {
    // The decorations stay readable after this; only init() clears them.
    disarm();
}

void DishStandIn::setMoveEvent() {
    setNote("냠냠! 맛있게 먹어요", "Yum! Enjoy your meal");
}

// Nothing to undo, since setMoveEvent() only changes the note.
void DishStandIn::removeMoveEvent() {}

}  // namespace lumo
