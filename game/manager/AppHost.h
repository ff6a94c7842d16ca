#pragma once

#include <string>

#include "engine/core/Lifetime.h"

namespace lumo {

// What the managers, the server client, the popups and the screens ask of the application above
// them. `Main` implements it; calls deferred on the application are scoped to it.
class AppHost : public eng::Lifetime {
  public:
    virtual void showPopup(const std::string& type, const std::string& data = "") = 0;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    virtual void setVisibleGame(bool visible) = 0;
    virtual void touchableGame(bool enabled) = 0;

  protected:
    ~AppHost() override = default;
};

}  // namespace lumo
