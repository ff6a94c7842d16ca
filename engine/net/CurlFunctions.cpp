// The libcurl functions the engine calls, through the library opened on first use (or by
// LazyLibrary::openAllInBackground after the first frame), so that launching does not load curl
// and its TLS and protocol libraries.
#include <curl/curl.h>

#include <cstdarg>

#include "engine/platform/LazyLibrary.h"

#undef curl_easy_setopt
#undef curl_easy_getinfo

LUMO_LAZY_FUNCTION(curlLibrary, CURLcode, curl_global_init, (long flags), (flags))
LUMO_LAZY_FUNCTION(curlLibrary, void, curl_global_cleanup, (void), ())
LUMO_LAZY_FUNCTION(curlLibrary, CURL*, curl_easy_init, (void), ())
LUMO_LAZY_FUNCTION(curlLibrary, void, curl_easy_cleanup, (CURL * curl), (curl))
LUMO_LAZY_FUNCTION(curlLibrary, char*, curl_easy_escape,
                   (CURL * handle, const char* string, int length), (handle, string, length))
LUMO_LAZY_FUNCTION(curlLibrary, void, curl_free, (void* p), (p))
LUMO_LAZY_FUNCTION(curlLibrary, const char*, curl_easy_strerror, (CURLcode code), (code))
LUMO_LAZY_FUNCTION(curlLibrary, CURLM*, curl_multi_init, (void), ())
LUMO_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
LUMO_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy),
                   (multi, easy))
LUMO_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy),
                   (multi, easy))
LUMO_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_perform, (CURLM * multi, int* running),
                   (multi, running))
LUMO_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_poll,
                   (CURLM * multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds,
                    int timeout_ms, int* numfds),
                   (multi, extra_fds, extra_nfds, timeout_ms, numfds))
LUMO_LAZY_FUNCTION(curlLibrary, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued),
                   (multi, queued))

// The two variadic ones take exactly one value, whose type the option's number range tells.
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    using Fn = CURLcode (*)(CURL*, CURLoption, ...);
    static const Fn fn = reinterpret_cast<Fn>(eng::curlLibrary().symbol("curl_easy_setopt"));
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = fn(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = fn(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // A function pointer goes through a data pointer's width; POSIX makes them the same.
        result = fn(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = fn(curl, option, va_arg(args, curl_off_t));
    } else {
        result = fn(curl, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
    static const Fn fn = reinterpret_cast<Fn>(eng::curlLibrary().symbol("curl_easy_getinfo"));
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);  // every kind of answer is written through a pointer
    va_end(args);
    return fn(curl, info, out);
}
