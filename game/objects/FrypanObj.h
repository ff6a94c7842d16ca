#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
class MovieClip;
class DisplayObject;
class Event;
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
    void act(const std::string& name, int step = 0);

    // The plan of a wok scene, first action first.
    static std::deque<std::string> plan(int scene);

  private:
    void build();
    eng::Image* image(const std::string& texture, const char* fieldName);
    eng::MovieClip* clip(const std::string& base, const char* fieldName, float fps, bool loop);
    void centreOnWok(eng::DisplayObject* picture);

    // --- gestures ---
    void attachTap(eng::DisplayObject* target);
    void detachTap();
    void attachStirring(eng::DisplayObject* tool, bool physics);
    void detachStirring();
    void touchHandler(eng::Event& e);
    void actPhisicsHandler(eng::Event& e);
    bool insideWok(const eng::DisplayObject* tool) const;
    void countMove();
    void hookSound() const;

    // --- actions ---
    struct Pour;
    static const Pour* pourOf(const std::string& name);
    void pour(const Pour& p, int step);
    void stirAct(const std::string& name, int step);
    void paddle2(int step);
    void coverOpen(int step);
    void bringTool(eng::DisplayObject* tool, bool physics, double delay);
    void lidDown(bool withSound);
    void flash(eng::DisplayObject* picture);
    void flashOff();
    void showMeat(bool shown);

    CookingHost& _inGame;
    MenuObjRange& _menu;
    int _nowMenu = 0;
    std::deque<std::string> _actArray;
    std::string _nowType;
    int _spinCnt = 0;
    eng::DisplayObject* _flashed = nullptr;

    eng::DisplayObject* _tapTarget = nullptr;
    uint64_t _tapListener = 0;
    eng::DisplayObject* _tool = nullptr;
    uint64_t _toolListener = 0;

    eng::Image* body = nullptr;
    eng::Image* oil = nullptr;
    eng::MovieClip* oilBubble = nullptr;
    eng::Image* oilBottle = nullptr;
    std::vector<eng::MovieClip*> vMeat;
    eng::Image* jang = nullptr;
    eng::MovieClip* jangBowl = nullptr;
    eng::MovieClip* jangDrop = nullptr;
    std::array<eng::Image*, 8> dishMat{};
    eng::Image* soy = nullptr;
    eng::Image* sugar = nullptr;
    eng::Image* chup = nullptr;
    eng::Image* oyster = nullptr;
    eng::MovieClip* oysterBottle = nullptr;
    eng::Image* mixMat = nullptr;
    eng::Image* noodle = nullptr;
    eng::Image* compNoodle = nullptr;
    eng::MovieClip* compJang = nullptr;
    std::array<eng::Image*, 3> compMat{};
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
    std::array<eng::Image*, 4> tangRollMat{};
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
