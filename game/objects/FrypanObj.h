#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/objects/ActQueue.h"
#include "game/objects/IdleCue.h"
#include "game/objects/WokPour.h"

namespace eng {
class Image;
class MovieClip;
class DisplayObject;
class Event;
class TouchEvent;
}  // namespace eng

namespace lumo {

class CookingHost;
class MenuObjRange;
class DishObj;
class PhisicsWorld;

// The wok on the gas range: each wok scene is a queue of named actions, each waiting for one
// gesture (a tap on a bottle, bowl, plate or lid, or stirring with the paddle or the tongs); when
// the queue runs out the scene is cleared.
class FrypanObj : public eng::Sprite {
  public:
    static constexpr int MEAT_COUNT = 36;
    // The tools' home, where they wait for the finger.
    static constexpr float TOOL_HOME_X = 240;
    static constexpr float TOOL_HOME_Y = 300;

    FrypanObj(CookingHost& game, MenuObjRange& menu);
    ~FrypanObj() override;

    void init();
    void ready(int scene);
    void nextAct();
    void destroy();
    void putDishHandler(int load);
    // Called with a name alone, this starts at step 0; a later stage of the same action has to
    // pass its step.
    void act(const std::string& name, int step = 0);

    // The plan of a wok scene, first action first.
    static std::deque<std::string> plan(int scene);

  private:
    // A pour runs its steps on the wok's own pictures, taps and delayed calls.
    friend class WokPour;

    // Where a picture of the wok is kept: one picture, a numbered run of stills, or a builder of
    // its own.
    using Slot =
        std::variant<std::monostate, eng::Image * FrypanObj::*, eng::MovieClip * FrypanObj::*,
                     std::vector<eng::Image*> FrypanObj::*, void (FrypanObj::*)()>;
    struct Item;
    void build();
    void make(const Item& item);
    eng::Image* image(const std::string& texture, const char* fieldName);
    eng::MovieClip* clip(const std::string& base, const char* fieldName, float fps, bool loop);
    void centreOnWok(eng::DisplayObject* picture);
    void buildMeat();
    void buildDish();
    void buildPhisicsWorld();
    eng::DisplayObject* picture(const Slot& slot) const;

    // --- gestures ---
    void attachTap(eng::DisplayObject* target);
    void detachTap();
    void attachStirring(eng::DisplayObject* tool, bool physics);
    void detachStirring();
    void touchHandler(eng::Event& e);
    void actPhisicsHandler(eng::Event& e);
    bool insideWok(const eng::DisplayObject* tool) const;
    // Moves the tool with a moved touch; true when the move counts (its pivot inside the wok).
    bool dragCounted(const eng::TouchEvent& te);
    void countMove();
    void hookSound() const;

    // --- actions ---
    struct Action;
    static const Action* actionOf(const std::string& name);
    void pour(const std::string& name, int step);
    void power(const std::string& name, int step);
    void dish(const std::string& name, int step);
    void dishNext(const std::string& name, int step);
    void dishNoodle(const std::string& name, int step);
    void coverClose(const std::string& name, int step);
    void coverOpen(const std::string& name, int step);
    void paddle2(const std::string& name, int step);
    void stirAct(const std::string& name, int step);
    // What each counted stirring move does, with the move's count.
    void stirSauce(int n);
    void stirNoodles(int n);
    void stirStarch(int n);
    void stirMix(int n);
    void stirTang(int n);
    void bringTool(eng::DisplayObject* tool, bool physics, double delay);
    void lidDown(bool withSound);
    void flash(eng::DisplayObject* picture);
    void flashOff();
    void showMeat(bool shown);

    CookingHost& _inGame;
    MenuObjRange& _menu;
    int _nowMenu = 0;
    ActQueue _actArray;
    std::vector<WokPour> _pours;
    std::string _nowType;
    int _spinCnt = 0;
    eng::DisplayObject* _flashed = nullptr;

    eng::DisplayObject* _tapTarget = nullptr;
    std::weak_ptr<void> _tapTargetLife;  // the target may go before the wok
    uint64_t _tapListener = 0;
    IdleCue _idleCue{*this};
    eng::DisplayObject* _tool = nullptr;
    std::weak_ptr<void> _toolLife;
    uint64_t _toolListener = 0;
    // A stirring tool is dragged: it glows whenever the player has left it alone for a while.
    IdleCue _toolCue{*this};

    eng::Image* body = nullptr;
    eng::Image* oil = nullptr;
    eng::MovieClip* oilBubble = nullptr;
    eng::Image* oilBottle = nullptr;
    std::vector<eng::MovieClip*> vMeat;
    eng::Image* jang = nullptr;
    eng::MovieClip* jangBowl = nullptr;
    eng::MovieClip* jangDrop = nullptr;
    std::vector<eng::Image*> dishMat;
    eng::Image* soy = nullptr;
    eng::Image* sugar = nullptr;
    eng::Image* chup = nullptr;
    eng::Image* oyster = nullptr;
    eng::MovieClip* oysterBottle = nullptr;
    eng::Image* mixMat = nullptr;
    eng::Image* noodle = nullptr;
    eng::Image* compNoodle = nullptr;
    eng::MovieClip* compJang = nullptr;
    std::vector<eng::Image*> compMat;
    eng::Image* starch = nullptr;
    eng::MovieClip* water = nullptr;
    eng::Image* waterBottle = nullptr;
    eng::MovieClip* waterDrop = nullptr;
    eng::Image* sugarBottle = nullptr;
    eng::MovieClip* sugarDrop = nullptr;
    eng::MovieClip* soyBottle = nullptr;
    eng::MovieClip* soyDrop = nullptr;
    eng::MovieClip* chupBottle = nullptr;
    eng::MovieClip* chupDrop = nullptr;
    eng::Image* mixJang = nullptr;
    eng::MovieClip* bubbleObj = nullptr;
    eng::MovieClip* waterBubble = nullptr;
    eng::Image* tangMix = nullptr;
    std::vector<eng::Image*> tangRollMat;
    eng::MovieClip* tangBubble = nullptr;
    DishObj* dishObj = nullptr;
    eng::Image* oil2Bottle = nullptr;
    eng::MovieClip* oilDrop = nullptr;
    eng::Image* starchDish = nullptr;
    eng::MovieClip* starchDrop = nullptr;
    PhisicsWorld* phisicsWorld = nullptr;
    eng::Image* bodyB = nullptr;
    eng::Image* cover = nullptr;
    eng::MovieClip* spin = nullptr;
    eng::Image* paddle = nullptr;
    eng::Image* tongs = nullptr;
};

}  // namespace lumo
