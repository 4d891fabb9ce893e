// libcurl, loaded when it is first called. Linked, libcurl and the libraries
// it brings along (Kerberos, LDAP, SSH, RTMP, GnuTLS, ...) would be loaded
// and relocated with the program, a noticeable part of its start, although
// no transfer runs before the main window shows. The libcurl functions the
// program uses are defined here: each resolves the library's own function
// on its first call and forwards to it. The first call of any of them loads
// libcurl.so.4 and runs curl_global_init once (thread-safe); a program that
// never called libcurl has nothing to clean up.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

std::atomic<bool> s_loaded{false};

void* library()
{
    static void* const handle = [] {
        void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            std::fprintf(stderr, "libcurl cannot be loaded: %s\n", dlerror());
            std::abort();
        }
        auto init = reinterpret_cast<CURLcode (*)(long)>(dlsym(h, "curl_global_init"));
        if (!init || init(CURL_GLOBAL_ALL) != CURLE_OK) {
            std::fprintf(stderr, "libcurl cannot be initialised\n");
            std::abort();
        }
        s_loaded = true;
        return h;
    }();
    return handle;
}

template <class Fn>
Fn resolve(const char* name)
{
    void* symbol = dlsym(library(), name);
    if (!symbol) {
        std::fprintf(stderr, "libcurl has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

} // namespace

// The library's function `name`, resolved once.
#define TAVRIK_CURL(name) \
    static const auto real = resolve<decltype(&::name)>(#name); \
    return real

extern "C" {

CURLcode curl_global_init(long)
{
    // Loading initialises (with CURL_GLOBAL_ALL, the program's flags).
    library();
    return CURLE_OK;
}

void curl_global_cleanup(void)
{
    if (!s_loaded)
        return;
    TAVRIK_CURL(curl_global_cleanup)();
}

CURL* curl_easy_init(void) { TAVRIK_CURL(curl_easy_init)(); }
CURLcode curl_easy_perform(CURL* curl) { TAVRIK_CURL(curl_easy_perform)(curl); }
void curl_easy_cleanup(CURL* curl) { TAVRIK_CURL(curl_easy_cleanup)(curl); }
const char* curl_easy_strerror(CURLcode code) { TAVRIK_CURL(curl_easy_strerror)(code); }
char* curl_easy_escape(CURL* curl, const char* string, int length)
{
    TAVRIK_CURL(curl_easy_escape)(curl, string, length);
}
void curl_free(void* p) { TAVRIK_CURL(curl_free)(p); }

// The one argument after the option has the type the option's number says.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    static const auto real = resolve<CURLcode (*)(CURL*, CURLoption, ...)>("curl_easy_setopt");
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(args, curl_off_t));
    else
        result = real(curl, option, va_arg(args, void*));
    va_end(args);
    return result;
}

// Every information is returned through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    static const auto real = resolve<CURLcode (*)(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return real(curl, info, out);
}

curl_slist* curl_slist_append(curl_slist* list, const char* string)
{
    TAVRIK_CURL(curl_slist_append)(list, string);
}
void curl_slist_free_all(curl_slist* list) { TAVRIK_CURL(curl_slist_free_all)(list); }

CURLM* curl_multi_init(void) { TAVRIK_CURL(curl_multi_init)(); }
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) { TAVRIK_CURL(curl_multi_add_handle)(multi, curl); }
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl)
{
    TAVRIK_CURL(curl_multi_remove_handle)(multi, curl);
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) { TAVRIK_CURL(curl_multi_perform)(multi, running); }
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ret)
{
    TAVRIK_CURL(curl_multi_poll)(multi, extra, count, timeoutMs, ret);
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) { TAVRIK_CURL(curl_multi_info_read)(multi, queued); }
CURLMcode curl_multi_cleanup(CURLM* multi) { TAVRIK_CURL(curl_multi_cleanup)(multi); }
const char* curl_multi_strerror(CURLMcode code) { TAVRIK_CURL(curl_multi_strerror)(code); }

curl_mime* curl_mime_init(CURL* curl) { TAVRIK_CURL(curl_mime_init)(curl); }
void curl_mime_free(curl_mime* mime) { TAVRIK_CURL(curl_mime_free)(mime); }
curl_mimepart* curl_mime_addpart(curl_mime* mime) { TAVRIK_CURL(curl_mime_addpart)(mime); }
CURLcode curl_mime_name(curl_mimepart* part, const char* name) { TAVRIK_CURL(curl_mime_name)(part, name); }
CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size)
{
    TAVRIK_CURL(curl_mime_data)(part, data, size);
}
CURLcode curl_mime_filedata(curl_mimepart* part, const char* filename)
{
    TAVRIK_CURL(curl_mime_filedata)(part, filename);
}

} // extern "C"
