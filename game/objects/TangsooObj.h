#pragma once

#include "game/objects/FinishedDish.h"

namespace lumo {

// The finished tangsuyuk: fried pork on a platter; "deco7" chooses the platter design and "deco8"
// sprinkles sesame; every bite crunches.
class TangsooObj : public FinishedDish {
  public:
    explicit TangsooObj(CookingHost& game);

  private:
    bool applyDeco(const std::string& name, int index) override;
    void biteSound() override;
};

}  // namespace lumo
