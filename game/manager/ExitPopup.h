#pragma once

#include <vector>

#include "game/net/ExitIconRecord.h"

namespace lumo {

// The exit popup as the ad manager drives it. The popup lives in the room above and registers
// itself here while it exists, so the ad manager never reaches up to it.
class ExitPopup {
  public:
    // The popup in place, or null before it is made and after it is gone.
    static ExitPopup* current();

    virtual void loadIcon(const std::vector<ExitIconRecord>* list) = 0;
    virtual void init() = 0;

  protected:
    ExitPopup();
    ~ExitPopup();
    ExitPopup(const ExitPopup&) = delete;
    ExitPopup& operator=(const ExitPopup&) = delete;
};

}  // namespace lumo
