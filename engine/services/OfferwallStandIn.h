#pragma once

#include <cstdint>
#include <memory>

#include "engine/services/Extension.h"

namespace eng {

namespace classic {
class Sprite;
}

// Desktop form of the offerwall extension: "tnk_incentiveAd" with "PREPARE" loads a full-screen
// test ad (filled by the --offerwall setting), "HAS_AD" answers "true" once one is loaded, "SHOW"
// puts it above everything, "PREPARE_SHOW" shows it as soon as it is loaded. It reports
// "tnkFullOnLoad" or "tnkFailNoAd" after a load, and "tnkOnClose" (level "info") when its close
// button is tapped.
class OfferwallStandIn : public Extension {
  public:
    static constexpr const char* ID = "com.zem.TnkANE";

    OfferwallStandIn();
    ~OfferwallStandIn() override;
    ExtensionValue call(const std::string& function,
                        const std::vector<ExtensionValue>& args) override;

  private:
    void check();
    void prepare(bool showWhenLoaded);
    void show();

    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace eng
