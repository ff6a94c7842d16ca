/*
 * Walks the loaded modules and takes a permanent extra reference on each one under a dri folder;
 * the code is compiled in only for address-sanitizer builds on native Linux.
 */
#include "engine/platform/GlDriverPin.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_PIN_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_PIN_DRIVER 1
#endif
#endif
#if defined(LUMO_PIN_DRIVER) && (!defined(__linux__) || defined(__EMSCRIPTEN__))
#undef LUMO_PIN_DRIVER
#endif

#ifdef LUMO_PIN_DRIVER
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace eng {

void GlDriverPin::keepLoaded() {
#ifdef LUMO_PIN_DRIVER
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Mesa's drivers live in its dri folder.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero keeps the walk going, so further matching modules are pinned too.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace eng
