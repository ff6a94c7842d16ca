#include "game/objects/common/EndingScreen.h"

#include "engine/display/Image.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/extensions/ContactMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/JajangObj.h"
#include "game/objects/TangsooObj.h"
#include "game/screens/InGame.h"

namespace lumo {

namespace {
constexpr eng::Rectangle CARD_ENDING = {40, 130, 400, 226};
}

EndingScreen::EndingScreen(InGame& game, LumoObj* lumo, JajangObj* jajang, TangsooObj* tangsoo)
    : StationStandIn(game, "완성! 맛있게 드세요", "All Done! Enjoy", CARD_ENDING),
      _lumo(lumo),
      _jajangObj(jajang),
      _tangsooObj(tangsoo) {
    name = "ending";
    setNote("다시 만들거나 포춘 쿠키를 열어 봐요", "Cook again, or crack a fortune cookie");
    auto replayImg = std::make_unique<eng::Image>(Assets::texture(
        Assets::getCommons(), Main::LANG == "ko" ? "replayBtn0000" : "replayBtn0001"));
    replayImg->name = "replayBtn";
    replayImg->setPosition(60, 108);
    addButton(_card->addChild(std::move(replayImg)), [this] { replay(); });
    addButton("fortuneBtn", "포춘 쿠키", "Fortune Cookie", {176, 120, 180, 70}, [this] {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_EAT_COOKIE1);
        _game.showToast();
    });
}

void EndingScreen::init(int kind) {
    _kind = kind;
    DishStandIn* dish = kind == 0 ? static_cast<DishStandIn*>(_jajangObj) : _tangsooObj;
    dish->rendering();
    auto& sound = SoundMgr::getInstance();
    sound.stopAll();
    sound.playSound(SoundMgr::SOUND_CHANGE);
    sound.playMusic(1);
    show();
}

void EndingScreen::showToast(const std::string& text) {
    ContactMgr::getInstance().toastMsg(text);
}

void EndingScreen::close() {
    hide();
    (_kind == 0 ? static_cast<DishStandIn*>(_jajangObj) : _tangsooObj)->removeMoveEvent();
    _game.unsetBg();
}

void EndingScreen::replay() {
    close();
    SoundMgr::getInstance().stopAll();
    _game.disposeTemporarily();
    _game.initialize();
}

}  // namespace lumo
