// The runner's libcurl, loaded on first use. The runner speaks HTTP only when given --server, yet linking
// libcurl makes every start load and relocate it and the thirty libraries it needs (TLS, Kerberos, LDAP,
// IDN...), which cost more than the rest of the start together. These definitions of the few entry points
// the game's HTTP clients call take precedence over the library's at link time, so the runner (linked
// --as-needed) no longer needs libcurl, and they forward to the real library once something calls them.
// Without libcurl on the machine an easy handle cannot be made, which the clients report as a failed
// transfer: the game plays on offline.

#define CURL_DISABLE_TYPECHECK
#include <cstdarg>
#include <curl/curl.h>
#include <dlfcn.h>
#include <type_traits>

namespace {

/// libcurl's run-time name: its ABI has kept major version 4 since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

struct Curl {
    void* module = nullptr;
    CURLcode (*globalInit)(long) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;

    /// True when the library and every entry point were found.
    bool loaded() const { return easyInit != nullptr; }
};

template <typename Function> bool bind(void* module, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(module, name));
    return out != nullptr;
}

Curl load() {
    Curl curl;
    // By its run-time name only: the dynamic linker's own search, as for a library linked in.
    curl.module = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (curl.module == nullptr) {
        return curl;
    }
    Curl bound = curl;
    const bool all = bind(curl.module, "curl_global_init", bound.globalInit) &&
                     bind(curl.module, "curl_global_cleanup", bound.globalCleanup) &&
                     bind(curl.module, "curl_easy_cleanup", bound.easyCleanup) &&
                     bind(curl.module, "curl_easy_setopt", bound.easySetopt) &&
                     bind(curl.module, "curl_easy_perform", bound.easyPerform) &&
                     bind(curl.module, "curl_easy_getinfo", bound.easyGetinfo) &&
                     bind(curl.module, "curl_easy_strerror", bound.easyStrerror) &&
                     bind(curl.module, "curl_slist_append", bound.slistAppend) &&
                     bind(curl.module, "curl_slist_free_all", bound.slistFreeAll) &&
                     bind(curl.module, "curl_easy_init", bound.easyInit);
    // A library missing one of them is not used at all, so no call is ever half forwarded.
    return all ? bound : curl;
}

const Curl& curl() {
    static const Curl loaded = load();
    return loaded;
}

} // namespace

// The two variadic entry points must keep libcurl's own signatures, whose last named parameter is an
// enumeration. Both enumerations are int underneath, which a variadic call passes unchanged, so va_start
// on them is sound; clang warns about enumerations in that place whatever their type.
static_assert(std::is_same_v<std::underlying_type_t<CURLoption>, int> ||
              std::is_same_v<std::underlying_type_t<CURLoption>, unsigned int>);
static_assert(std::is_same_v<std::underlying_type_t<CURLINFO>, int> ||
              std::is_same_v<std::underlying_type_t<CURLINFO>, unsigned int>);
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) {
    return curl().loaded() ? curl().globalInit(flags) : CURLE_FAILED_INIT;
}

void curl_global_cleanup() {
    if (curl().loaded()) {
        curl().globalCleanup();
    }
}

CURL* curl_easy_init() {
    return curl().loaded() ? curl().easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    if (handle != nullptr && curl().loaded()) {
        curl().easyCleanup(handle);
    }
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    if (!curl().loaded()) {
        return CURLE_FAILED_INIT;
    }
    // An option takes one value whose kind its number range tells, as libcurl itself reads it.
    va_list args;
    va_start(args, option);
    CURLcode code = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = curl().easySetopt(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        code = curl().easySetopt(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = curl().easySetopt(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = curl().easySetopt(handle, option, va_arg(args, curl_off_t));
    } else {
        code = curl().easySetopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return code;
}

CURLcode curl_easy_perform(CURL* handle) {
    return curl().loaded() ? curl().easyPerform(handle) : CURLE_FAILED_INIT;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    if (!curl().loaded()) {
        return CURLE_FAILED_INIT;
    }
    // Every piece of information is written through one pointer.
    va_list args;
    va_start(args, info);
    const CURLcode code = curl().easyGetinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return code;
}

const char* curl_easy_strerror(CURLcode code) {
    return curl().loaded() ? curl().easyStrerror(code) : "libcurl could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return curl().loaded() ? curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (list != nullptr && curl().loaded()) {
        curl().slistFreeAll(list);
    }
}

} // extern "C"
