#pragma once

#include <string>

#include "game/objects/StationStandIn.h"

namespace lumo {

class LumoObj;
class JajangObj;
class TangsooObj;

// Stand-in of the ending screen until it is built: the dish stays on show, "Replay" starts a new
// dish at the choice, and the fortune cookie shows a fortune message.
class EndingScreen : public StationStandIn {
  public:
    EndingScreen(InGame& game, LumoObj* lumo, JajangObj* jajang, TangsooObj* tangsoo);

    void init(int kind);
    void showToast(const std::string& text);

    int kind() const { return _kind; }

  private:
    void replay();
    void close();

    LumoObj* _lumo;
    JajangObj* _jajangObj;
    TangsooObj* _tangsooObj;
    int _kind = 0;
};

}  // namespace lumo
