#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/Extension.h"

namespace eng {

// Opens extension contexts by id. The desktop registers stand-ins of its own; tests register
// scripted ones. An id nobody registered gives no context, as on a device without the extension.
class ExtensionRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Extension>()>;

    static void registerFactory(const std::string& id, Factory factory);
    static void unregister(const std::string& id);
    static std::unique_ptr<Extension> createContext(const std::string& id);
    // Registers the desktop stand-ins (idempotent).
    static void registerDesktopStandIns();
};

}  // namespace eng
