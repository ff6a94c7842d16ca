#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace eng {

// A shared library opened when first used instead of at launch, so that the first frame does not
// wait for its loading (and that of everything it links). Its functions are reached through
// `symbol`; a library that cannot be opened ends the program as a missing one would at launch.
class LazyLibrary {
  public:
    explicit LazyLibrary(const char* soname) : _soname(soname) {}
    ~LazyLibrary();
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library on a worker thread now; a use meanwhile waits for it.
    void openInBackground();
    void* symbol(const char* name);

    // The libraries the engine opens lazily (sound, web, text, images), opened on workers now.
    static void openAllInBackground();

  private:
    void open();

    const char* _soname;
    void* _handle = nullptr;
    std::once_flag _opened;
    std::thread _worker;
    std::mutex _workerLock;
};

// The engine's lazily opened libraries.
LazyLibrary& mixerLibrary();
LazyLibrary& curlLibrary();
LazyLibrary& ttfLibrary();
LazyLibrary& imageLibrary();

}  // namespace eng

// Defines the C function `name` of `library` with the given return type, parameter list and
// argument list, calling through the library's own symbol.
#define LUMO_LAZY_FUNCTION(library, ret, name, params, args)                       \
    extern "C" ret name params {                                                   \
        using Fn = ret(*) params;                                                  \
        static const Fn fn = reinterpret_cast<Fn>(::eng::library().symbol(#name)); \
        return fn args;                                                            \
    }
