#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/objects/CookingHost.h"

namespace eng {
class Image;
class Texture;
class Button;
}  // namespace eng

namespace lumo {

class AppHost;
class Game;
class LumoObj;
class ChoiceObj;
class GuideObj;
class ArrowObj;
class EffectClear;
class EffectChange;
class MenuObjCut;
class MenuObjRange;
class MenuObjDough;
class MenuObjRollDough;
class MenuObjNoodleMachine;
class MenuObjDeco;
class MenuObjMixMeat;
class JajangObj;
class TangsooObj;
class DisplayObj;
class EndingScreen;

// The cooking screen: owns every station and helper, and leads one dish from the choice (scene 0)
// through scenes 1-10 (jajangmyeon) or 11-16 (tangsuyuk) to the ending.
class InGame : public eng::Sprite, public CookingHost {
  public:
    InGame();
    ~InGame() override;

    // Builds the next piece of the screen (a station or a few small objects) and answers
    // whether one was left to build; the root calls it once a frame while the splash stands.
    bool buildStep();
    bool built() const;

    void setMain(AppHost* main) { _main = main; }
    void initialize() override;
    void disposeTemporarily() override;
    void pauseGame();
    void continueGame();

    // --- services for stations and helpers ---
    void select(int kind) override;
    void moveScene(int n);
    void nextScene() override;
    void clearScene(int next = -1) override;
    void showDecoMenu() override;
    void gotoEnding();
    void showArrow(float x, float y, float angle = 0) override;
    void hideArrow() override;
    void showDisplayPop(int id) override;
    void setDeco(const std::string& name, int index) override;
    void showGuide(int n) override;
    void hideGuide() override;
    void setBg(std::shared_ptr<eng::Texture> texture) override;
    void unsetBg() override;
    void showToast() override;

    int cScene() const { return _cScene; }
    int kind() const { return _kind; }
    LumoObj* lumo() const { return _lumo; }

  private:
    void initGame();
    void nextTouched();
    // Shows or hides the next button, taking its touches only while it shows.
    void setNextButton(bool shown);

    AppHost* _main = nullptr;
    int _buildSteps = 0;  // pieces built so far
    int _cScene = 0;
    int _kind = 0;
    std::vector<std::string> msgArr;

    eng::Image* _bg = nullptr;  // custom background, below everything
    eng::Image* _gameT = nullptr;
    eng::Sprite* _lumoLayer = nullptr;
    LumoObj* _lumo = nullptr;
    eng::Image* _gameB = nullptr;
    JajangObj* _jajang = nullptr;
    TangsooObj* _tangsoo = nullptr;
    ChoiceObj* _choice = nullptr;
    MenuObjCut* _cut = nullptr;
    MenuObjRange* _range = nullptr;
    MenuObjDough* _dough = nullptr;
    MenuObjRollDough* _rollDough = nullptr;
    MenuObjNoodleMachine* _noodleMachine = nullptr;
    MenuObjDeco* _deco = nullptr;
    MenuObjMixMeat* _mixMeat = nullptr;
    eng::DisplayObject* _nextBtn = nullptr;
    uint64_t _nextListener = 0;
    ArrowObj* _arrow = nullptr;
    DisplayObj* _display = nullptr;
    GuideObj* _guide = nullptr;
    EffectClear* _effectClear = nullptr;
    EndingScreen* _ending = nullptr;
    EffectChange* _effectChange = nullptr;
    eng::Sprite* _adfreeHolder = nullptr;
};

}  // namespace lumo
