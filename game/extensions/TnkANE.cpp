/*
 * Passes ad commands to the extension and sends its status reports on as events to listeners here.
 * The status handler belongs to one context, so reopen() must set it again on each new one; a
 * failed open returns before that.
 */
#include "game/extensions/TnkANE.h"

#include <cstdio>
#include <stdexcept>

#include "engine/services/Extension.h"
#include "engine/services/ExtensionRegistry.h"
#include "game/extensions/TNKANEEvent.h"

namespace lumo {

TnkANE::TnkANE()
    : Singleton("This is a singleton, use getInstance, do not call the constructor directly") {
    reopen();
}

TnkANE::~TnkANE() = default;

void TnkANE::reopen() {
    _context = eng::ExtensionRegistry::createContext(EXTENSION_ID);
    if (!_context) {
        std::printf("[TnkANE] context is null.\n");
        return;
    }
    _context->setStatusHandler([this](const std::string& code, const std::string& level) {
        if (!TNKANEEvent::isKnownCode(code)) return;
        TNKANEEvent event(code, level);
        dispatchEvent(event);
    });
}

std::string TnkANE::TnkIncentiveAd(const std::string& type) {
    if (!_context) return "";
    auto v = _context->call("tnk_incentiveAd", {type});
    // An answer that isn't text counts as empty, so a caller's test against "true" fails.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}

}  // namespace lumo
