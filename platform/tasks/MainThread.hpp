#pragma once
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>

namespace host {

// The queue of continuations that the frame loop drains once a frame, after the per-frame steps.
// Task continuations always resume from here, never inside another callback.
class MainThread {
public:
    static void Post(std::function<void()> work);
    static void PostResume(std::coroutine_handle<> h);
    // Resumes `h` from the queue only if it is still the frame that had `serial` (see FrameSerial): a frame
    // destroyed meanwhile is skipped, even when a new frame took its address. Serial 0: a coroutine not
    // registered here, resumed as it is.
    static void PostResume(std::coroutine_handle<> h, uint64_t serial);
    // Runs queued work (and work queued meanwhile) until the queue is empty. Returns the number run.
    static size_t Drain();
    static size_t Pending();

    // Coroutine frames of async tasks that are suspended; destroyed when the runtime shuts down.
    static void RegisterFrame(std::coroutine_handle<> h);
    static void UnregisterFrame(std::coroutine_handle<> h);
    static bool IsFrameLive(std::coroutine_handle<> h);
    // A number that identifies this registered frame for its lifetime; 0 when it is not registered.
    static uint64_t FrameSerial(std::coroutine_handle<> h);
    static void DestroyAllFrames();
    static void Clear();
};

} // namespace host
