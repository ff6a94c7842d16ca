#pragma once

#include <memory>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "game/util/Singleton.h"

namespace eng {
class Extension;
}

namespace lumo {

// Gate to the offerwall extension. Its status reports arrive as TNKANEEvent on this dispatcher.
// Without the extension every call answers an empty text.
class TnkANE : public Singleton<TnkANE>, public eng::EventDispatcher {
  public:
    static constexpr const char* EXTENSION_ID = "com.zem.TnkANE";
    static constexpr const char* TNK_PREPARE = "PREPARE";
    static constexpr const char* TNK_SHOW = "SHOW";
    static constexpr const char* TNK_HAS_AD = "HAS_AD";
    static constexpr const char* TNK_PREPARE_SHOW = "PREPARE_SHOW";

    using Singleton<TnkANE>::getInstance;
    // A second construction throws std::logic_error with the singleton notice.
    TnkANE();
    ~TnkANE() override;

    // "HAS_AD" answers "true" when a full-screen ad is loaded.
    std::string TnkIncentiveAd(const std::string& type = TNK_PREPARE_SHOW);

    bool hasContext() const { return _context != nullptr; }
    // Opens the extension again (tests swap the registered stand-in).
    void reopen();

  private:
    std::unique_ptr<eng::Extension> _context;
};

}  // namespace lumo
