#include "web/CurlLibrary.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <thread>

#ifndef ORLIND_CURL_LIBRARY
#define ORLIND_CURL_LIBRARY "libcurl.so.4"
#endif

namespace host {

namespace {

// The one load of the process. Its thread is joined when the process ends, so a load that is still running
// then finishes first rather than being cut off inside the dynamic loader.
struct Loader {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<CurlLibrary::State> state = CurlLibrary::State::NotRequested;
    CurlFunctions functions{};
    std::string failure;
    std::thread thread;

    ~Loader() {
        if (thread.joinable())
            thread.join();
    }

    void Load() {
        CurlFunctions loaded{};
        std::string error;
        void* library = ::dlopen(ORLIND_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = ::dlerror();
            error = "The web library (" ORLIND_CURL_LIBRARY ") could not be loaded: " +
                    std::string(reason ? reason : "no reason given");
        } else {
            auto resolve = [&](auto& slot, const char* name) {
                void* symbol = ::dlsym(library, name);
                if (!symbol && error.empty())
                    error = "The web library (" ORLIND_CURL_LIBRARY ") lacks the function " + std::string(name);
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
            };
            resolve(loaded.global_init, "curl_global_init");
            resolve(loaded.multi_init, "curl_multi_init");
            resolve(loaded.multi_cleanup, "curl_multi_cleanup");
            resolve(loaded.multi_add_handle, "curl_multi_add_handle");
            resolve(loaded.multi_remove_handle, "curl_multi_remove_handle");
            resolve(loaded.multi_perform, "curl_multi_perform");
            resolve(loaded.multi_info_read, "curl_multi_info_read");
            resolve(loaded.multi_poll, "curl_multi_poll");
            resolve(loaded.easy_init, "curl_easy_init");
            resolve(loaded.easy_cleanup, "curl_easy_cleanup");
            resolve(loaded.easy_setopt, "curl_easy_setopt");
            resolve(loaded.easy_getinfo, "curl_easy_getinfo");
            resolve(loaded.easy_strerror, "curl_easy_strerror");
            resolve(loaded.slist_append, "curl_slist_append");
            resolve(loaded.slist_free_all, "curl_slist_free_all");
            // The global set-up is not thread-safe against other curl calls; none can run before Ready.
            if (error.empty() && loaded.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                error = "The web library (" ORLIND_CURL_LIBRARY ") could not be set up";
            // The library stays loaded for the rest of the process, as a linked one would.
        }
        std::lock_guard lock(mutex);
        // The functions are written before the state says Ready, and never change after.
        if (error.empty()) {
            functions = loaded;
            state.store(CurlLibrary::State::Ready, std::memory_order_release);
        } else {
            failure = std::move(error);
            state.store(CurlLibrary::State::Failed, std::memory_order_release);
        }
        changed.notify_all();
    }
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

} // namespace

void CurlLibrary::Request() {
    Loader& l = TheLoader();
    std::lock_guard lock(l.mutex);
    if (l.state != State::NotRequested)
        return;
    l.state = State::Loading;
    l.thread = std::thread([&l] { l.Load(); });
}

CurlLibrary::State CurlLibrary::Current() {
    return TheLoader().state.load(std::memory_order_acquire);
}

const CurlFunctions* CurlLibrary::Functions() {
    Loader& l = TheLoader();
    return l.state.load(std::memory_order_acquire) == State::Ready ? &l.functions : nullptr;
}

std::string CurlLibrary::Failure() {
    Loader& l = TheLoader();
    std::lock_guard lock(l.mutex);
    return l.failure;
}

void CurlLibrary::WaitWhileLoading(int maxMilliseconds) {
    Loader& l = TheLoader();
    std::unique_lock lock(l.mutex);
    l.changed.wait_for(lock, std::chrono::milliseconds(maxMilliseconds > 0 ? maxMilliseconds : 0),
                       [&] { return l.state != State::Loading; });
}

} // namespace host
