#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/display/Sprite.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Image;
class MovieClip;
class Quad;
}  // namespace eng

namespace lumo {

// The plate of battered pork beside the deep-fry pot: the tongs take the pieces one by one (top
// one first) and drop them over the oil; once the plate is empty it leaves and calls back.
class TangDishObj : public eng::Sprite {
  public:
    static constexpr int PIECES = 8;

    explicit TangDishObj(std::function<void()> callback);
    ~TangDishObj() override;

    // The pot's tongs (it owns them); before the first init.
    void setTongs(eng::MovieClip* tongs);
    void init();
    void show();
    void destroy();

    int actType() const { return _actType; }

  private:
    void onTongs(eng::Event& event);
    void listen(bool on);
    void leave();

    std::function<void()> _callback;
    eng::Quad* _hitRect = nullptr;
    eng::Image* _dish = nullptr;
    std::array<eng::Image*, PIECES> vMeat{};
    eng::MovieClip* tongs = nullptr;
    int _idx = PIECES - 1;
    int _actType = 0;
    uint64_t _listener = 0;
    // The tongs are dragged: they glow whenever the player has left them alone for a while.
    IdleCue _idleCue{*this};
};

}  // namespace lumo
