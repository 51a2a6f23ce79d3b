#pragma once
#include <string>

#include <curl/curl.h>

namespace host {

// The functions of libcurl that web transfers use. They are resolved once from the system's libcurl,
// which is loaded on the first transfer rather than at start-up: it pulls in some twenty libraries (TLS,
// Kerberos, LDAP, SSH, ...) that a run without a transfer never needs.
struct CurlFunctions {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// Loads libcurl on a worker thread, once per process (a loaded library is the process's, whichever runtime
// asked for it), so that no frame waits for the loader. Safe to call from any thread.
class CurlLibrary {
public:
    enum class State { NotRequested, Loading, Ready, Failed };

    // Starts the load if nothing has started it yet; returns at once.
    static void Request();
    static State Current();
    // The functions once the state is Ready; null before and after a failure.
    static const CurlFunctions* Functions();
    // Why the load failed; empty unless the state is Failed.
    static std::string Failure();
    // Waits up to `maxMilliseconds` of wall time while the library loads; for tests and tools that step
    // frames back to back. Returns at once in any other state.
    static void WaitWhileLoading(int maxMilliseconds);
};

} // namespace host
