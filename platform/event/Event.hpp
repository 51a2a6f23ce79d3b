#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "log/Log.hpp"

namespace host {

// Identifies one subscription; 0 is no subscription.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// An ordered observer list. Raising walks a snapshot, so handlers may subscribe or unsubscribe
// (themselves or others) while it runs; a handler removed during a raise is still called in that raise.
// A handler's exception is logged and the next handler runs.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token{++nextId_};
        entries_.push_back({token.id, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    bool Unsubscribe(EventToken& token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == token.id) {
                entries_.erase(it);
                token = {};
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            try {
                (*e.handler)(args...);
            } catch (const std::exception& ex) {
                Log::Exception(ex, "event handler");
            } catch (...) {
                Log::ExceptionText("event handler: unknown exception");
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasSubscribers() const { return !entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
};

} // namespace host
