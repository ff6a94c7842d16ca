#include "game/manager/ExitPopup.h"

namespace lumo {

namespace {
ExitPopup* g_current = nullptr;
}

ExitPopup* ExitPopup::current() {
    return g_current;
}

// The first stays in place: a second one is refused by the popup itself and unwinds.
ExitPopup::ExitPopup() {
    if (!g_current) g_current = this;
}

ExitPopup::~ExitPopup() {
    if (g_current == this) g_current = nullptr;
}

}  // namespace lumo
