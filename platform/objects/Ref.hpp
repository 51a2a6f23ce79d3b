#pragma once
#include <concepts>
#include <cstddef>
#include <string>
#include <typeinfo>

#include "objects/Object.hpp"

namespace host {

// A weak handle to an object, component or scene. Reads as empty once the target is destroyed;
// dereferencing an empty Ref throws MissingReferenceError.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            handle_ = target->GetHandle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : handle_(other.GetHandle()), ptr_(other.Raw()) {}

    T* Get() const { return ptr_ && ObjectTable::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when a target was ever assigned, alive or not.
    bool IsAssigned() const { return ptr_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        handle_ = {};
    }

    Handle GetHandle() const { return handle_; }
    T* Raw() const { return ptr_; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p)
            throw MissingReferenceError(ptr_ ? "The object of type '" + std::string(typeid(T).name()) +
                                                   "' has been destroyed but you are still trying to access it."
                                             : "The reference of type '" + std::string(typeid(T).name()) +
                                                   "' has not been assigned.");
        return *p;
    }
    Handle handle_;
    T* ptr_ = nullptr;
};

} // namespace host
