#include "tasks/MainThread.hpp"

#include <exception>
#include <unordered_set>

#include "log/Log.hpp"

namespace host {
namespace {
struct Queue {
    std::deque<std::function<void()>> work;
    std::unordered_set<void*> frames;
    bool destroying = false;
};
Queue& Q() {
    static Queue q;
    return q;
}
} // namespace

void MainThread::Post(std::function<void()> work) { Q().work.push_back(std::move(work)); }

void MainThread::PostResume(std::coroutine_handle<> h) {
    void* address = h.address();
    Post([address] {
        if (!IsFrameLive(std::coroutine_handle<>::from_address(address)))
            return;
        std::coroutine_handle<>::from_address(address).resume();
    });
}

size_t MainThread::Drain() {
    size_t n = 0;
    auto& q = Q();
    while (!q.work.empty() && n < 1000000) {
        auto work = std::move(q.work.front());
        q.work.pop_front();
        ++n;
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(e, "continuation");
        }
    }
    return n;
}

size_t MainThread::Pending() { return Q().work.size(); }
void MainThread::RegisterFrame(std::coroutine_handle<> h) { Q().frames.insert(h.address()); }
void MainThread::UnregisterFrame(std::coroutine_handle<> h) { Q().frames.erase(h.address()); }
bool MainThread::IsFrameLive(std::coroutine_handle<> h) {
    return !Q().destroying && Q().frames.count(h.address()) > 0;
}

void MainThread::DestroyAllFrames() {
    auto& q = Q();
    q.destroying = true;
    while (!q.frames.empty()) {
        void* address = *q.frames.begin();
        q.frames.erase(q.frames.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    q.destroying = false;
}

void MainThread::Clear() { Q().work.clear(); }

} // namespace host
