#pragma once
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host {

// The state of the facilities, the engine and the app that lives as long as one Runtime: one entry per
// static name, keyed by that name's address and made on first use. Entries go in reverse order of their
// making, so that a later one may still reach an earlier one while it goes.
class RuntimeStore {
public:
    RuntimeStore() = default;
    RuntimeStore(const RuntimeStore&) = delete;
    RuntimeStore& operator=(const RuntimeStore&) = delete;
    ~RuntimeStore() { Clear(); }

    // The current runtime's store; without a runtime, the one the next runtime takes over. The runtime, which
    // owns the store and sits above it, defines it (see Runtime::CurrentStore).
    static RuntimeStore& Current();

    // The entry of `key`, made by `make` (which gives a std::shared_ptr<T>) when there is none yet.
    template <class T, class Make> T& Get(const void* key, Make&& make) {
        if (auto it = index_.find(key); it != index_.end())
            return *static_cast<T*>(entries_[it->second].get());
        std::shared_ptr<T> made = make();
        T& value = *made;
        index_.emplace(key, entries_.size());
        entries_.push_back(std::move(made));
        return value;
    }

    void Clear() {
        while (!entries_.empty()) {
            auto last = std::move(entries_.back());
            entries_.pop_back();
            for (auto it = index_.begin(); it != index_.end(); ++it)
                if (it->second == entries_.size()) {
                    index_.erase(it);
                    break;
                }
            last.reset();
        }
        index_.clear();
    }

private:
    std::unordered_map<const void*, size_t> index_;
    std::vector<std::shared_ptr<void>> entries_;
};

} // namespace host
