#pragma once

#include <memory>

#include "game/objects/FinishedDish.h"

namespace eng {
class SoundChannel;
}

namespace lumo {

// The finished jajangmyeon: noodles in a bowl with chopsticks; "deco0" chooses the bowl design,
// and a slurp plays with the bites, never two at once.
class JajangObj : public FinishedDish {
  public:
    explicit JajangObj(CookingHost& game);
    ~JajangObj() override;

    bool eatSoundFlag() const { return _eatSoundFlag; }

  private:
    bool applyDeco(const std::string& name, int index) override;
    void biteSound() override;
    void resetDish() override;

    eng::MovieClip* dishB = nullptr;
    bool _eatSoundFlag = true;
    std::shared_ptr<eng::SoundChannel> _slurp;
};

}  // namespace lumo
