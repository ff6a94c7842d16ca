#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
}  // namespace eng

namespace lumo {

class InGame;
class MenuObjRange;

// The deep-fry pot of scene 13, for now only its frame: the burner is lit through the range and
// the empty pot waits for one tap on its "done" button, which clears the scene.
class PotObj : public eng::Sprite {
  public:
    PotObj(InGame& game, MenuObjRange& menu);
    ~PotObj() override;

    void init();
    void ready(int scene);
    void nextAct();
    void destroy();
    void dishCallbackFunction();

  private:
    void act(const std::string& name, int step = 0);
    void listenToDone(bool on);

    InGame& _inGame;
    MenuObjRange& _menu;
    int _nowMenu = 0;
    std::deque<std::string> _actArray;
    std::string _nowType;
    eng::Image* body = nullptr;
    eng::Image* bodyB = nullptr;
    eng::Image* _done = nullptr;
    uint64_t _doneListener = 0;
};

}  // namespace lumo
