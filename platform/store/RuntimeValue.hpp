#pragma once
#include <type_traits>
#include <utility>

#include "event/Event.hpp"
#include "store/RuntimeStore.hpp"

namespace host {

// A static name whose value lives in the current Runtime: each runtime starts from the initial value and
// drops its own value with it, so nothing carries over from one runtime to the next. Reads and writes
// read like those of a plain static (`BookSession::isZoomed = true`, `if (BookSession::isZoomed)`); members
// are reached with `->` or Value(). Without a runtime it lives in the store of RuntimeStore::Current.
template <class T> class RuntimeValue {
public:
    RuntimeValue() = default;
    template <class... A> explicit RuntimeValue(A&&... initial) : initial_(std::forward<A>(initial)...) {}
    RuntimeValue(const RuntimeValue&) = delete;
    RuntimeValue& operator=(const RuntimeValue&) = delete;

    T& Value() const {
        return RuntimeStore::Current().template Get<T>(this, [this] {
            if constexpr (std::is_copy_constructible_v<T>)
                return std::make_shared<T>(initial_);
            else
                return std::make_shared<T>();
        });
    }
    operator T&() const { return Value(); }
    // The value's members; for a pointer, an optional or a handle, the members of what it holds.
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T> || requires(T & t) { t.operator->(); })
            return (Value());
        else
            return &Value();
    }
    template <class U> RuntimeValue& operator=(U&& value) {
        Value() = std::forward<U>(value);
        return *this;
    }
    // Back to the initial value in the current runtime; nothing to do without one.
    void Reset() const {
        if constexpr (std::is_copy_assignable_v<T>)
            Value() = initial_;
        else
            Value() = T{};
    }

    template <class U> bool operator==(const U& other) const { return Value() == other; }
    // Joins as the value does ("Language: " + BookSession::selectedLanguage); templates such as the string's
    // own operator+ do not see the conversion to T&.
    template <class L>
    friend auto operator+(L&& left, const RuntimeValue& right)
        -> decltype(std::forward<L>(left) +
                    right.Value()) requires(!std::is_same_v<std::remove_cvref_t<L>, RuntimeValue>) {
        return std::forward<L>(left) + right.Value();
    }
    template <class R>
    friend auto operator+(const RuntimeValue& left, R&& right)
        -> decltype(left.Value() +
                    std::forward<R>(right)) requires(!std::is_same_v<std::remove_cvref_t<R>, RuntimeValue>) {
        return left.Value() + std::forward<R>(right);
    }
    // For optional values and other class types that test as true or false.
    explicit operator bool() const requires std::is_class_v<T> { return static_cast<bool>(Value()); }
    bool operator!() const { return !Value(); }
    bool has_value() const requires requires(const T& t) { t.has_value(); }
    { return Value().has_value(); }
    decltype(auto) operator*() const requires requires(T& t) { *t; }
    { return *Value(); }
    template <class K> decltype(auto) operator[](K&& key) const requires requires(T& t, K&& k) {
        t[std::forward<K>(k)];
    }
    { return Value()[std::forward<K>(key)]; }

private:
    T initial_{};
};

// A static event whose subscribers live in the current Runtime, with the interface of Event.
template <class... Args> class RuntimeEvent {
public:
    RuntimeEvent() = default;
    RuntimeEvent(const RuntimeEvent&) = delete;
    RuntimeEvent& operator=(const RuntimeEvent&) = delete;

    Event<Args...>& Get() const {
        return RuntimeStore::Current().template Get<Event<Args...>>(this,
                                                                    [] { return std::make_shared<Event<Args...>>(); });
    }
    EventToken Subscribe(typename Event<Args...>::Handler handler) const { return Get().Subscribe(std::move(handler)); }
    EventToken operator+=(typename Event<Args...>::Handler handler) const { return Subscribe(std::move(handler)); }
    bool Unsubscribe(EventToken& token) const { return Get().Unsubscribe(token); }
    void Raise(Args... args) const { Get().Raise(args...); }
    void operator()(Args... args) const { Raise(args...); }
    bool HasSubscribers() const { return Get().HasSubscribers(); }
    size_t Count() const { return Get().Count(); }
    void Clear() const { Get().Clear(); }
};

} // namespace host
