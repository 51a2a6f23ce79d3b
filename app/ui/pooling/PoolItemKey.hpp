#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>

#include "objects/Ref.hpp"

namespace Orlind::App::Pooling {

// How a pool tells its items apart and names them in its warnings. Objects and components are told apart by
// their stable handle, never by their address, which a new object may take over once the old one is gone.
template <class T> struct PoolItemKey {
    using Key = T;
    static const T& Of(const T& item) { return item; }
    static std::string Text(const T& item) {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(item);
        } else {
            std::ostringstream out;
            out << item;
            return out.str();
        }
    }
};

template <class U> struct PoolItemKey<host::Ref<U>> {
    using Key = uint64_t;
    static Key Of(const host::Ref<U>& item) {
        host::Handle h = item.GetHandle();
        return (static_cast<uint64_t>(h.slot) << 32) | h.generation;
    }
    static std::string Text(const host::Ref<U>& item) { return item ? item->DebugName() : std::string("null"); }
};

} // namespace Orlind::App::Pooling
