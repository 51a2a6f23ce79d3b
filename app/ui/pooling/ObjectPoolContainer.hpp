#pragma once
#include <utility>

namespace Orlind::App::Pooling {

// One slot of an ObjectPool: its item, set once, and whether the item is handed out.
template <class T> class ObjectPoolContainer {
public:
    explicit ObjectPoolContainer(T item) : item_(std::move(item)) {}

    const T& Item() const { return item_; }
    bool Used() const { return used_; }
    void Consume() { used_ = true; }
    void Release() { used_ = false; }

private:
    T item_;
    bool used_ = false;
};

} // namespace Orlind::App::Pooling
