#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/analytics/AnalyticsValue.hpp"

namespace Wendle::Engine::Analytics {

// The parameters of one event as key and value, in the order of the event's parameter list (the base
// classes' parameters first).
class AnalyticsDictionary {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    void Add(std::string key, AnalyticsValue value) { entries_.emplace_back(std::move(key), std::move(value)); }

    // The value under `key`, or null when the event has no such parameter.
    const AnalyticsValue* Find(std::string_view key) const {
        for (const auto& [k, v] : entries_)
            if (k == key)
                return &v;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(entries_.size());
        for (const auto& entry : entries_)
            keys.push_back(entry.first);
        return keys;
    }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

} // namespace Wendle::Engine::Analytics
