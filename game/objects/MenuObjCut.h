#pragma once

#include <deque>
#include <string>

#include "game/objects/maker/CutTemplete.h"

namespace lumo {

class CookingHost;

// The cutting station of scenes 1 and 8 (jajangmyeon) and 11 (tangsuyuk): hands the board its
// pictures and brings each scene's ingredients one after another.
class MenuObjCut : public CutTemplete {
  public:
    explicit MenuObjCut(CookingHost& game);

    void init(int scene);
    void destroy();

  protected:
    void nextObj() override;

  private:
    void build();

    std::deque<int> _objArr;
};

}  // namespace lumo
