/*
 * Fills the table of libcurl function pointers once per run, either by opening the shared library
 * and looking up each name or from the functions linked in, as YANDREL_LOAD_ON_DEMAND decides. Get
 * runs the matching Load at its first call, starts libcurl globally and keeps the outcome, success
 * or failure, for later calls. CurlHttpTransport reaches libcurl through the pointer that Get
 * returns.
 */
#ifndef __EMSCRIPTEN__

#include "engine/reporting/CurlLibrary.h"

#if YANDREL_LOAD_ON_DEMAND
#include <dlfcn.h>
#endif

namespace engine {
namespace {

// libcurl's ABI name since version 7.16; Debian's package of the OpenSSL flavour.
[[maybe_unused]] constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
    CurlLibrary library;
    bool ok = false;
    std::string error;
};

#if YANDREL_LOAD_ON_DEMAND

// Looks up one symbol and casts it to the type of the table field passed in. The error keeps the
// first name found missing, since later misses leave a non-empty text alone.
template <typename Fn>
bool Find(void* handle, const char* name, Fn& fn, std::string& error) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn && error.empty()) error = std::string(kLibraryName) + " has no " + name;
    return fn != nullptr;
}

Loaded Load() {
    Loaded loaded;
    // Kept for the rest of the run: transfers and its global state live in it.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string("the network library cannot be loaded: ") + (why ? why : kLibraryName);
        return loaded;
    }
    CurlLibrary& l = loaded.library;
    std::string& e = loaded.error;
    // Joined with & rather than &&, so every lookup runs even after a miss; one null pointer makes
    // ok false for the whole table.
    loaded.ok = Find(handle, "curl_global_init", l.global_init, e) &
                Find(handle, "curl_easy_init", l.easy_init, e) &
                Find(handle, "curl_easy_setopt", l.easy_setopt, e) &
                Find(handle, "curl_easy_getinfo", l.easy_getinfo, e) &
                Find(handle, "curl_easy_cleanup", l.easy_cleanup, e) &
                Find(handle, "curl_easy_strerror", l.easy_strerror, e) &
                Find(handle, "curl_slist_append", l.slist_append, e) &
                Find(handle, "curl_slist_free_all", l.slist_free_all, e) &
                Find(handle, "curl_multi_init", l.multi_init, e) &
                Find(handle, "curl_multi_add_handle", l.multi_add_handle, e) &
                Find(handle, "curl_multi_remove_handle", l.multi_remove_handle, e) &
                Find(handle, "curl_multi_perform", l.multi_perform, e) &
                Find(handle, "curl_multi_info_read", l.multi_info_read, e) &
                Find(handle, "curl_multi_cleanup", l.multi_cleanup, e);
    return loaded;
}

#else

Loaded Load() {
    Loaded loaded;
    // Filled by position, so the order here must be that of the fields in CurlLibrary.
    loaded.library = CurlLibrary{&curl_global_init,      &curl_easy_init,           &curl_easy_setopt,
                                 &curl_easy_getinfo,     &curl_easy_cleanup,        &curl_easy_strerror,
                                 &curl_slist_append,     &curl_slist_free_all,      &curl_multi_init,
                                 &curl_multi_add_handle, &curl_multi_remove_handle, &curl_multi_perform,
                                 &curl_multi_info_read,  &curl_multi_cleanup};
    loaded.ok = true;
    return loaded;
}

#endif

bool gLoaded = false;

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static const Loaded loaded = [] {
        // Set before the attempt, so WasLoaded answers true even when the load fails.
        gLoaded = true;
        Loaded l = Load();
        // global_init can be null after a failed lookup, so ok is tested before the call.
        if (l.ok && l.library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            l.ok = false;
            l.error = "the network library could not start";
        }
        return l;
    }();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

bool CurlLibrary::WasLoaded() {
    return gLoaded;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
