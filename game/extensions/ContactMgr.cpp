/*
 * Forwards device requests to the extension by call name and turns its variant answers into plain
 * text, flags and numbers. The constructor opens the context through reopen(), and the calls test
 * that pointer first, so a failed open yields "", false or 0 instead of a null dereference. An
 * answer of an unexpected type falls back to the same values, so a caller can't tell it from an
 * absent extension.
 */
#include "game/extensions/ContactMgr.h"

#include <cstdio>
#include <stdexcept>

#include "engine/services/Extension.h"
#include "engine/services/ExtensionRegistry.h"

namespace lumo {

namespace {

std::string asText(const eng::ExtensionValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "";
}
bool asFlag(const eng::ExtensionValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return false;
}
}  // namespace

ContactMgr::ContactMgr()
    : Singleton("This is a singleton, use getInstance, do not call the constructor directly") {
    reopen();
}

ContactMgr::~ContactMgr() = default;

void ContactMgr::reopen() {
    _context = eng::ExtensionRegistry::createContext(EXTENSION_ID);
    if (!_context) std::printf("[ContactMgr] context is null.\n");
}

// The number may come as int or double; a double loses its fraction, so 2.75 gives 2.
int ContactMgr::getDp() {
    if (!_context) return 0;
    auto v = _context->call("GetDp", {});
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int>(*d);
    return 0;
}

std::string ContactMgr::toastMsg(const std::string& msg) {
    return _context ? asText(_context->call("ToastMsg", {msg})) : "";
}

std::string ContactMgr::mediaScan(const std::string& file) {
    return _context ? asText(_context->call("MediaScan", {file})) : "";
}

std::string ContactMgr::shareImage(const std::string& fileurl, const std::string& popName,
                                   const std::string& subject, const std::string& content) {
    return _context ? asText(_context->call("ShareImage", {fileurl, popName, subject, content}))
                    : "";
}

bool ContactMgr::isInstalledApp(const std::string& pakage_name) {
    return _context && asFlag(_context->call("isInstalledApp", {pakage_name}));
}

bool ContactMgr::isRunningApp(const std::string& pakage_name) {
    return _context && asFlag(_context->call("isRunningApp", {pakage_name}));
}

bool ContactMgr::startApp(const std::string& pakage_name) {
    return _context && asFlag(_context->call("startApp", {pakage_name}));
}

}  // namespace lumo
