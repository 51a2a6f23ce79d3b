#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "app/ui/pooling/ObjectPoolContainer.hpp"
#include "app/ui/pooling/PoolItemKey.hpp"
#include "log/Log.hpp"

namespace Orlind::App::Pooling {

// Reusable items made by a factory. Getting an item searches the slots cyclically from where the last search
// stopped and grows the pool by one when every item is handed out; the pool never shrinks.
template <class T> class ObjectPool {
public:
    using Key = typename PoolItemKey<T>::Key;

    ObjectPool(std::function<T()> factoryFunc, int initialSize) : factoryFunc_(std::move(factoryFunc)) {
        for (int i = 0; i < initialSize; ++i)
            CreateContainer();
    }

    // A free item, now handed out.
    T GetItem() {
        ObjectPoolContainer<T>* container = nullptr;
        for (size_t probe = 0; probe < list_.size(); ++probe) {
            if (++lastIndex_ >= list_.size())
                lastIndex_ = 0;
            if (!list_[lastIndex_].Used()) {
                container = &list_[lastIndex_];
                break;
            }
        }
        size_t index = container ? lastIndex_ : list_.size();
        if (!container)
            container = &CreateContainer();
        container->Consume();
        lookup_[PoolItemKey<T>::Of(container->Item())] = index;
        return container->Item();
    }

    // Takes a handed-out item back; any other item is warned about and changes nothing.
    void ReturnItem(const T& item) {
        auto it = lookup_.find(PoolItemKey<T>::Of(item));
        if (it == lookup_.end()) {
            host::Log::Warning("This pool does not contain item: " + PoolItemKey<T>::Text(item));
            return;
        }
        list_[it->second].Release();
        lookup_.erase(it);
    }

    int Count() const { return static_cast<int>(list_.size()); }
    int CountUsedItems() const { return static_cast<int>(lookup_.size()); }
    // The slots in creation order.
    const std::vector<ObjectPoolContainer<T>>& Containers() const { return list_; }

private:
    ObjectPoolContainer<T>& CreateContainer() { return list_.emplace_back(factoryFunc_()); }

    std::vector<ObjectPoolContainer<T>> list_;
    std::map<Key, size_t> lookup_; // the items handed out now, to their slot
    std::function<T()> factoryFunc_;
    size_t lastIndex_ = 0;
};

} // namespace Orlind::App::Pooling
