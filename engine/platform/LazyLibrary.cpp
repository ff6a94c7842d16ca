/*
 * Loads shared libraries at run time and hands out their functions by name. `symbol` and the
 * background worker both go through `open`, whose once flag lets one thread load while others
 * wait, so `_handle` is set before a lookup uses it.
 */
#include "engine/platform/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace eng {

// The worker captures `this`, so it must finish before the members go; destroying a joinable
// std::thread would also end the program through std::terminate.
LazyLibrary::~LazyLibrary() {
    std::lock_guard<std::mutex> lock(_workerLock);
    if (_worker.joinable()) _worker.join();
}

void LazyLibrary::open() {
    std::call_once(_opened, [this] {
        _handle = dlopen(_soname, RTLD_LAZY | RTLD_LOCAL);
        if (!_handle) {
            std::fprintf(stderr, "cannot load %s: %s\n", _soname, dlerror());
            std::abort();
        }
    });
}

void LazyLibrary::openInBackground() {
    std::lock_guard<std::mutex> lock(_workerLock);
    // A finished worker stays joinable until it is joined, so a second call starts no new thread.
    if (_worker.joinable()) return;
    _worker = std::thread([this] { open(); });
}

void* LazyLibrary::symbol(const char* name) {
    open();
    void* found = dlsym(_handle, name);
    if (!found) {
        std::fprintf(stderr, "%s has no %s\n", _soname, name);
        std::abort();
    }
    return found;
}

void LazyLibrary::openAllInBackground() {
#ifdef LUMO_LINKED_LIBRARIES
    return;  // linked: the loader opened them at launch
#endif
    // The loader takes one library at a time: the workers follow each other.
    mixerLibrary().openInBackground();
    curlLibrary().openInBackground();
    ttfLibrary().openInBackground();
    imageLibrary().openInBackground();
}

LazyLibrary& mixerLibrary() {
    static LazyLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

LazyLibrary& curlLibrary() {
    static LazyLibrary library("libcurl.so.4");
    return library;
}

LazyLibrary& ttfLibrary() {
    static LazyLibrary library("libSDL2_ttf-2.0.so.0");
    return library;
}

LazyLibrary& imageLibrary() {
    static LazyLibrary library("libSDL2_image-2.0.so.0");
    return library;
}

}  // namespace eng
