/*
 * Keeps one map from extension id to factory and runs the factory at each request, so the caller
 * owns the context it gets. Registering an id again replaces its factory and leaves contexts
 * already made alone.
 */
#include "engine/services/ExtensionRegistry.h"

#include <map>

#include "engine/services/DeviceServicesStandIn.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/OfferwallStandIn.h"
#include "engine/services/PhotoPicker.h"

namespace eng {

namespace {
std::map<std::string, ExtensionRegistry::Factory>& factories() {
    static std::map<std::string, ExtensionRegistry::Factory> f;
    return f;
}
}  // namespace

void ExtensionRegistry::registerFactory(const std::string& id, Factory factory) {
    factories()[id] = std::move(factory);
}

void ExtensionRegistry::unregister(const std::string& id) {
    factories().erase(id);
}

std::unique_ptr<Extension> ExtensionRegistry::createContext(const std::string& id) {
    auto it = factories().find(id);
    // An id with an empty factory counts as unknown, since calling an empty std::function would
    // throw.
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

void ExtensionRegistry::registerDesktopStandIns() {
    // The script answers what a person would answer in the platform's own dialogs.
    NativeAlert::registerScriptCommand();
    PhotoPicker::registerScriptCommand();
    if (!factories().count(DeviceServicesStandIn::ID))
        registerFactory(DeviceServicesStandIn::ID,
                        [] { return std::make_unique<DeviceServicesStandIn>(); });
    if (!factories().count(OfferwallStandIn::ID))
        registerFactory(OfferwallStandIn::ID, [] { return std::make_unique<OfferwallStandIn>(); });
}

}  // namespace eng
