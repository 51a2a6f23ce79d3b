#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Wendle::Engine {

// Saved values of one type by key. The key at a position in Keys() belongs to the value at the same
// position in Values(); keys are unique and keep the order of their first insertion.
template <class T> class BaseSaveDataContainer {
public:
    const std::vector<std::string>& Keys() const { return keys; }
    const std::vector<T>& Values() const { return values; }
    size_t Count() const { return keys.size(); }

    // Replaces the value of a key that is present, else appends key and value.
    void SetValue(const std::string& key, T value) {
        if (auto index = IndexOf(key)) {
            values[*index] = std::move(value);
            return;
        }
        keys.push_back(key);
        values.push_back(std::move(value));
    }

    // The value saved under the key, or nothing when the key is not saved.
    std::optional<T> TryGetValue(const std::string& key) const {
        if (auto index = IndexOf(key))
            return values[*index];
        return std::nullopt;
    }

    // The value saved under the key; a key that is not saved is an error (std::runtime_error). Callers
    // that may meet a state saved without the key use TryGetValue.
    T GetValue(const std::string& key) const {
        if (auto index = IndexOf(key))
            return values[*index];
        throw std::runtime_error("No value is saved under the key \"" + key + "\".");
    }

    // Both lists at once, as read from a saved state; false (and nothing changed) when their lengths differ.
    bool Assign(std::vector<std::string> newKeys, std::vector<T> newValues) {
        if (newKeys.size() != newValues.size())
            return false;
        keys = std::move(newKeys);
        values = std::move(newValues);
        return true;
    }

    bool operator==(const BaseSaveDataContainer&) const = default;

private:
    std::optional<size_t> IndexOf(const std::string& key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return i;
        return std::nullopt;
    }

    std::vector<std::string> keys;
    std::vector<T> values;
};

} // namespace Wendle::Engine
