#pragma once

#include <cstdint>
#include <functional>

#include "engine/display/Sprite.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Image;
class MovieClip;
}  // namespace eng

namespace lumo {

// The plate that slides in beside the wok with one load, is tapped, and tips the load in; the
// host learns which load went in through the callback.
class DishObj : public eng::Sprite {
  public:
    explicit DishObj(std::function<void(int)> callback);
    ~DishObj() override;

    void init();
    void show(int index = 0);
    void showNext();

    int index() const { return _idx; }

  private:
    void listen(bool on);
    void tip();
    void home();

    std::function<void(int)> _callback;
    eng::Image* _dish = nullptr;
    eng::MovieClip* _mat = nullptr;
    int _idx = 0;
    float _ox = 0;
    float _oy = 0;
    uint64_t _listener = 0;
    IdleCue _idleCue{*this};
};

}  // namespace lumo
