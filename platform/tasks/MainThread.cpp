/*
 * Holds a runtime's queue of work and its table of registered coroutine frames. Posting stores a
 * closure that Drain runs later; for a registered frame, the closure looks the address up again
 * before it touches the coroutine. Queue, table and shutdown flag sit together in the runtime's
 * store, so a new runtime starts with them empty.
 */
#include "tasks/MainThread.hpp"

#include <atomic>
#include <exception>
#include <unordered_map>

#include "log/Log.hpp"
#include "store/RuntimeValue.hpp"

namespace host {
namespace {
struct Queue {
    std::deque<std::function<void()>> work;
    std::unordered_map<void*, uint64_t> frames;
    bool destroying = false;
};
// Serials are new to the process, so that a continuation left from an earlier runtime never matches a frame
// of a later one that took its address.
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{0};
    // The first serial is 1, which leaves 0 free to mean a frame that is not registered.
    return ++next;
}
// The current runtime's queue and frames.
Queue& Q() {
    static const RuntimeValue<Queue> queue;
    return queue.Value();
}
} // namespace

void MainThread::Post(std::function<void()> work) {
    Q().work.push_back(std::move(work));
}

void MainThread::PostResume(std::coroutine_handle<> h) {
    void* address = h.address();
    Post([address] {
        if (!IsFrameLive(std::coroutine_handle<>::from_address(address)))
            return;
        std::coroutine_handle<>::from_address(address).resume();
    });
}

void MainThread::PostResume(std::coroutine_handle<> h, uint64_t serial) {
    if (serial == 0) {
        Post([h] { h.resume(); });
        return;
    }
    void* address = h.address();
    Post([address, serial] {
        // A frame with serial 7 may be destroyed and its address given to a new frame with serial
        // 8; a resume posted with 7 then finds 8 and does nothing.
        auto& q = Q();
        auto it = q.frames.find(address);
        if (q.destroying || it == q.frames.end() || it->second != serial)
            return;
        std::coroutine_handle<>::from_address(address).resume();
    });
}

size_t MainThread::Drain() {
    size_t n = 0;
    auto& q = Q();
    // Work that keeps posting more work stops here after 1000000 items, and the rest waits for the
    // next call.
    while (!q.work.empty() && n < 1000000) {
        // Taken out before it runs, since the work may itself post to the queue or clear it.
        auto work = std::move(q.work.front());
        q.work.pop_front();
        ++n;
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(e, "continuation");
        } catch (...) {
            Log::ExceptionText("continuation: unknown exception");
        }
    }
    return n;
}

size_t MainThread::Pending() {
    return Q().work.size();
}
void MainThread::RegisterFrame(std::coroutine_handle<> h) {
    Q().frames[h.address()] = NextSerial();
}
void MainThread::UnregisterFrame(std::coroutine_handle<> h) {
    Q().frames.erase(h.address());
}
uint64_t MainThread::FrameSerial(std::coroutine_handle<> h) {
    auto it = Q().frames.find(h.address());
    return it == Q().frames.end() ? 0 : it->second;
}
bool MainThread::IsFrameLive(std::coroutine_handle<> h) {
    return !Q().destroying && Q().frames.count(h.address()) > 0;
}

void MainThread::DestroyAllFrames() {
    auto& q = Q();
    q.destroying = true;
    while (!q.frames.empty()) {
        void* address = q.frames.begin()->first;
        // Erased first, because destroying a frame runs destructors that unregister it and may
        // unregister others; for the same reason begin() is read afresh each round.
        q.frames.erase(q.frames.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    q.destroying = false;
}

void MainThread::Clear() {
    Q().work.clear();
}

} // namespace host
