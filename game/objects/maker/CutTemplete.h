#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rectangle.h"
#include "engine/display/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "game/objects/maker/CutRecord.h"

namespace eng {
class Event;
class Image;
class MovieClip;
class Quad;
class RenderTexture;
class Texture;
}  // namespace eng

namespace lumo {

class CookingHost;
class ArrowObj;

// The cutting board: presents ingredients one after another and drives their peel, knife and tap
// steps. A derived menu hands in the pictures, picks the ingredients and overrides nextObj.
class CutTemplete : public eng::Sprite {
  public:
    static constexpr int MEAT = 2;
    static constexpr int GONION = 3;
    static constexpr int MUSHROOM = 4;
    static constexpr int ONION = 5;
    static constexpr int CABBAGE = 6;
    static constexpr int PUMPKIN = 7;
    static constexpr int CARROT = 8;
    static constexpr int POTATO = 10;
    static constexpr int GARLIC = 11;
    static constexpr int CUCUMBER = 12;
    static constexpr int JULIENNE_CUCUMBER = 13;
    static constexpr int EGG = 14;
    static constexpr int PEA = 15;
    static constexpr int PINEAPPLE = 16;
    static constexpr int CUT_PINEAPPLE = 17;

    static constexpr int TOOL_BOARD = 0;
    static constexpr int TOOL_PEELER = 1;
    static constexpr int TOOL_KNIFE = 2;

    using Frames = std::vector<std::shared_ptr<eng::Texture>>;
    // What addTool and addObj are handed; each tool or ingredient fills the fields it uses.
    struct Pictures {
        Frames body;  // ingredient body; board picture; peeler or knife frames
        Frames pieces;
        std::shared_ptr<eng::Texture> skin;
        std::shared_ptr<eng::Texture> crown;
        Frames lines;  // lineS, lineM, lineB, lineBB
        Frames tapHint;
        Frames flash;
        std::string bodyName;  // display names, so the pictures can be found on screen
        std::string piecesName;
    };

    explicit CutTemplete(CookingHost& game);
    ~CutTemplete() override;

  protected:
    void addTool(int tool, const Pictures& pictures);
    void addObj(int id, const Pictures& pictures);
    // The first knife step after this shows the saw motion (a small move back, then the cut),
    // as a dish's first board scene does for a player who has not cut yet.
    void initTemplete(bool teachSaw = false);
    void showFood(int id);
    void destroyObj();
    void destroyTemplete();
    virtual void nextObj() {}

    CookingHost& _inGame;

  private:
    // The cut types and guide-line kinds, by their own names.
    using enum CutRecord::CutType;
    using enum CutRecord::LineKind;

    struct HitPoint {
        float x, y;
        bool covered;
    };

    void showFood2(int id, int step);
    void showGuide(int id, int step);
    void hideGuide();
    void hideArrow();
    bool chkLast(int mode);
    void PreNextObj();
    void visibleBody(int id);

    void cutHandler(eng::Event& event, eng::DisplayObject* receiver);
    void moveKnife(eng::Point move);
    void movePeeler(eng::Point move);
    // A tool let go off the screen glides back to `home`.
    void bringBackIntoReach(eng::DisplayObject& tool, float homeX, float homeY);
    void cut();
    void peel(eng::Point point);
    void resetKnife();
    void resetPeeler();

    // Entry actions and cut effects shared by several steps.
    void dropIn(eng::DisplayObject* obj, float y);
    void knifeIn();
    void knifeAway();
    void take(int id);
    void noClip();
    void turnBody(int id);
    void startPeel(int id);
    void advance(eng::DisplayObject* obj);
    void showOrAdvancePieces();
    void knifeEffect(const CutRecord::Line& rec);
    void slice(const CutRecord::Line& rec);
    void tapEffect();
    void playFlash();
    void setLine(int kind);
    bool hotSpotOnLine() const;
    bool isTapStep() const;
    static bool isTapStep(CutRecord::CutType type, int step);
    void traceCut(const char* action);

    void accept(eng::DisplayObject* obj, bool on);
    bool accepts(const eng::DisplayObject* obj) const;

    std::array<eng::DisplayObject*, 18> _vBody{};
    std::array<eng::MovieClip*, 18> _vCutBody{};
    std::array<std::unique_ptr<eng::Image>, 18> _vSkin;

    eng::Image* _board = nullptr;
    eng::Sprite* _bodySp = nullptr;
    std::unique_ptr<eng::Quad> _eraser;
    std::shared_ptr<eng::RenderTexture> _skinRender;
    eng::Image* _skinImg = nullptr;
    eng::MovieClip* _peeler = nullptr;
    std::array<eng::Image*, 4> _lines{};
    eng::Image* _line = nullptr;
    ArrowObj* _arrow = nullptr;
    eng::MovieClip* _touchArrow = nullptr;
    eng::MovieClip* _cutAni = nullptr;
    eng::MovieClip* _knife = nullptr;

    std::vector<HitPoint> _vHit;
    int _hitCnt = 0;
    int _nowType = -1;
    int _step = 0;
    eng::DisplayObject* _curFruit = nullptr;
    eng::MovieClip* _cutObj = nullptr;
    bool _cutFlag = false;
    bool _peelFlag = false;
    uint64_t _guideCall = 0;  // the pending showGuide of the step just entered
    bool _teachSaw = false;
    float _knifeTurn = 0;  // the angle a guide line turns the knife to, reached or not
    eng::Rectangle _nowRect{0, 0, 480, 800};

    std::map<const eng::DisplayObject*, eng::ListenerId> _listeners;
};

}  // namespace lumo
