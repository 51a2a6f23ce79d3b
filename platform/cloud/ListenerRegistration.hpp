#pragma once
#include <functional>
#include <memory>

namespace host::cloud {

// Keeps a collection change listener running until Stop(). Dropping the registration does not stop it.
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> stop)
        : stop_(std::make_shared<std::function<void()>>(std::move(stop))) {}

    void Stop() {
        if (stop_ && *stop_) {
            auto f = std::move(*stop_);
            *stop_ = nullptr;
            f();
        }
    }
    bool IsActive() const { return stop_ && *stop_; }

private:
    std::shared_ptr<std::function<void()>> stop_;
};

} // namespace host::cloud
