#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "errors/Result.hpp"
#include "math/Math.hpp"
#include "objects/Object.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "registry/FieldCodec.hpp"
#include "registry/JsonNumbers.hpp"

namespace host {

// A reference to an asset by its path inside a bundle or the app's resources; written {"asset": "path"}.
struct AssetRef {
    std::string path;
    bool IsSet() const { return !path.empty(); }
    bool operator==(const AssetRef&) const = default;
};

// Resolves and writes object references: {"ref": id} within one file, {"live": [slot, generation]} for
// objects that already exist (clones and test builders only).
class RefContext {
public:
    virtual ~RefContext() = default;
    // The object a reference names, or why there is none.
    virtual Result<Object*> Resolve(const Json& j) = 0;
    // The same from a tape; by default through its Json.
    virtual Result<Object*> ResolveValue(const TapeValue& j) { return Resolve(j.ToJson()); }
    virtual Json Encode(const Object* target) = 0;
};

class FieldVisitor;
template <class T, class V> void ReadValue(const V& j, T& v, FieldVisitor& ctx);
template <class T> void WriteValue(Json& j, const T& v, FieldVisitor& ctx);

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// A field's former serialised name, read when the data lacks the current one: v.Field("swipe", swipe,
// host::FormerName{"animate"}).
struct FormerName {
    const char* name = nullptr;
};

// A field value refused under FieldErrorPolicy::Refuse; the message names the place.
class FieldReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a visitor reads, for messages: built only when a message is written.
class FieldPlace {
public:
    virtual ~FieldPlace() = default;
    virtual std::string Text() const = 0;
};

// Walks a type's serialised fields, reading them from JSON (a Json or a tape) or writing them to a Json.
class FieldVisitor {
public:
    FieldVisitor(bool reading, Json& data, RefContext* refs, std::string place,
                 FieldErrorPolicy policy = FieldErrorPolicy::LogAndKeepDefault)
        : reading_(reading), data_(&data), refs_(refs), base_(std::move(place)), policy_(policy) {}
    // The place is asked for its text only when a message is written.
    FieldVisitor(bool reading, Json& data, RefContext* refs, const FieldPlace& place,
                 FieldErrorPolicy policy = FieldErrorPolicy::LogAndKeepDefault)
        : reading_(reading), data_(&data), refs_(refs), lazy_(&place), policy_(policy) {}
    // Reads the fields of a value in a tape.
    FieldVisitor(const TapeValue& data, RefContext* refs, const FieldPlace& place,
                 FieldErrorPolicy policy = FieldErrorPolicy::LogAndKeepDefault)
        : reading_(true), data_(nullptr), tape_(data), refs_(refs), lazy_(&place), policy_(policy) {}
    // A record inside the field that `outer` is reading.
    FieldVisitor(const FieldVisitor& outer, Json& data)
        : reading_(outer.reading_), data_(&data), refs_(outer.refs_), outer_(&outer), policy_(outer.policy_) {}
    FieldVisitor(const FieldVisitor& outer, const TapeValue& data)
        : reading_(true), data_(nullptr), tape_(data), refs_(outer.refs_), outer_(&outer), policy_(outer.policy_) {}
    FieldVisitor(const FieldVisitor&) = delete;
    FieldVisitor& operator=(const FieldVisitor&) = delete;

    bool Reading() const { return reading_; }
    RefContext* Refs() const { return refs_; }
    // The place, down to the field being read.
    std::string Place() const;
    int ErrorCount() const { return errors_; }
    FieldErrorPolicy Policy() const { return policy_; }

    template <class T> void Field(const char* name, T& value) { Field(name, value, FormerName{}); }
    // A field read under its former name as well, when the data lacks the current one; written under the
    // current name only.
    template <class T> void Field(const char* name, T& value, FormerName former) {
        if (!reading_) {
            // A type's fields are few: finding a name written before costs no more than the type's size.
            auto it = data_->is_object() ? data_->find(name) : data_->end();
            WriteValue(it != data_->end() ? it.value() : AppendMember(*data_, name, Json()), value, *this);
            return;
        }
        Visited(name);
        if (former.name)
            Visited(former.name);
        if (!data_) {
            if (!tape_.is_object())
                return;
            auto found = tape_.find(name);
            if (!found && former.name)
                found = tape_.find(former.name);
            if (found)
                ReadField(name, *found, value);
            return;
        }
        if (!data_->is_object())
            return;
        auto it = data_->find(name);
        if (it == data_->end() && former.name)
            it = data_->find(former.name);
        if (it == data_->end())
            return;
        ReadField(name, *it, value);
    }

    // Names present in the data that no Field read.
    std::vector<std::string> UnknownFields() const;
    void ReportError(const std::string& text);
    void ReportWarning(const std::string& text);

private:
    template <class V, class T> void ReadField(const char* name, const V& data, T& value) {
        field_ = name;
        try {
            if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
                // Read into a copy, so that a value that fails halfway (an array with one bad
                // number) leaves the field as it was.
                T read = value;
                ReadValue(data, read, *this);
                value = std::move(read);
            } else {
                ReadValue(data, value, *this);
            }
        } catch (const FieldReadError&) {
            throw; // refused, with its place
        } catch (const std::exception& e) {
            ReportError(e.what());
        }
        field_ = nullptr;
    }
    // The names a type reads are few: kept in place, without a heap list, for most types.
    void Visited(const char* name) {
        if (visitedCount_ < InlineVisited)
            inlineVisited_[visitedCount_] = name;
        else
            moreVisited_.push_back(name);
        ++visitedCount_;
    }
    bool WasVisited(std::string_view name) const;

    static constexpr size_t InlineVisited = 16;
    bool reading_;
    Json* data_; // null when reading a tape
    TapeValue tape_;
    RefContext* refs_;
    std::string base_;
    const FieldPlace* lazy_ = nullptr;
    const FieldVisitor* outer_ = nullptr;
    const char* field_ = nullptr;
    const char* inlineVisited_[InlineVisited];
    size_t visitedCount_ = 0;
    std::vector<const char*> moreVisited_;
    int errors_ = 0;
    FieldErrorPolicy policy_;
};

namespace detail {
[[noreturn]] void ThrowType(const char* expected, const Json& j);
[[noreturn]] void ThrowType(const char* expected, const TapeValue& j);
[[noreturn]] void ThrowFault(FieldFault fault, const char* expected, const Json& j);
[[noreturn]] void ThrowFault(FieldFault fault, const char* expected, const TapeValue& j);
template <class T, class V> [[noreturn]] void ThrowFault(FieldFault fault, const V& j) {
    if constexpr (std::is_same_v<T, bool>)
        ThrowFault(fault, "a boolean", j);
    else if constexpr (std::is_enum_v<T>)
        ThrowFault(fault, "an enumeration name", j);
    else if constexpr (std::is_integral_v<T>)
        ThrowFault(fault, "an integer", j);
    else if constexpr (std::is_floating_point_v<T>)
        ThrowFault(fault, "a number", j);
    else
        ThrowFault(fault, "a string", j);
}
// An object's member by name: a pointer to it in a Json, the value itself in a tape; empty when missing.
inline const Json* Member(const Json& j, const char* name) {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}
inline std::optional<TapeValue> Member(const TapeValue& j, const char* name) {
    return j.find(name);
}
inline Json& Nested(const Json& j) {
    // Read only: the visitor does not change the data it reads.
    return const_cast<Json&>(j);
}
inline const TapeValue& Nested(const TapeValue& j) {
    return j;
}
inline Result<Object*> Resolve(RefContext& refs, const Json& j) {
    return refs.Resolve(j);
}
inline Result<Object*> Resolve(RefContext& refs, const TapeValue& j) {
    return refs.ResolveValue(j);
}
} // namespace detail

template <class T, class V> void ReadValue(const V& j, T& v, FieldVisitor& ctx) {
    if constexpr (ScalarField<T>) {
        if (auto fault = FieldDecode(j, v); fault != FieldFault::None)
            detail::ThrowFault<T>(fault, j);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (!j.is_array() || j.size() != 2)
            detail::ThrowType("an array of 2 numbers", j);
        ReadValue(j[0], v.x, ctx);
        ReadValue(j[1], v.y, ctx);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        if (!j.is_array() || j.size() != 3)
            detail::ThrowType("an array of 3 numbers", j);
        ReadValue(j[0], v.x, ctx);
        ReadValue(j[1], v.y, ctx);
        ReadValue(j[2], v.z, ctx);
    } else if constexpr (std::is_same_v<T, Color>) {
        if (!j.is_array() || (j.size() != 4 && j.size() != 3))
            detail::ThrowType("an array of 3 or 4 numbers", j);
        ReadValue(j[0], v.r, ctx);
        ReadValue(j[1], v.g, ctx);
        ReadValue(j[2], v.b, ctx);
        v.a = 1;
        if (j.size() == 4)
            ReadValue(j[3], v.a, ctx);
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_object())
            detail::ThrowType("{\"asset\": path}", j);
        auto asset = detail::Member(j, "asset");
        if (!asset || !asset->is_string())
            detail::ThrowType("{\"asset\": path}", j);
        v.path = asset->template get<std::string>();
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!ctx.Refs())
            throw std::runtime_error("references cannot be resolved here");
        auto resolved = detail::Resolve(*ctx.Refs(), j);
        if (!resolved)
            throw std::runtime_error(resolved.error);
        Object* o = *resolved;
        auto* t = dynamic_cast<Target*>(o);
        if (!t)
            throw std::runtime_error("the referenced " + o->DebugName() + " is not of the field's type");
        v = Ref<Target>(t);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        typename T::value_type inner{};
        ReadValue(j, inner, ctx);
        v = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array())
            detail::ThrowType("an array", j);
        T out;
        out.reserve(j.size());
        for (const auto& item : j) {
            typename T::value_type element{};
            ReadValue(item, element, ctx);
            out.push_back(std::move(element));
        }
        v = std::move(out);
    } else if constexpr (HasFields<T>) {
        if (!j.is_object())
            detail::ThrowType("an object", j);
        FieldVisitor nested(ctx, detail::Nested(j));
        v.Fields(nested);
        for (auto& name : nested.UnknownFields())
            ctx.ReportWarning("unknown field '" + name + "'");
    } else {
        static_assert(sizeof(T) == 0, "This type cannot be a serialised field.");
    }
}

template <class T> void WriteValue(Json& j, const T& v, FieldVisitor& ctx) {
    if constexpr (ScalarField<T>) {
        j = FieldEncode(v);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        j = Json::array({FloatToJson(v.x), FloatToJson(v.y)});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        j = Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
    } else if constexpr (std::is_same_v<T, Color>) {
        j = Json::array({FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)});
    } else if constexpr (std::is_same_v<T, AssetRef>) {
        j = v.path.empty() ? Json(nullptr) : Json{{"asset", v.path}};
    } else if constexpr (IsRef<T>::value) {
        j = (ctx.Refs() && v.Get()) ? ctx.Refs()->Encode(v.Get()) : Json(nullptr);
    } else if constexpr (IsOptional<T>::value) {
        if (v)
            WriteValue(j, *v, ctx);
        else
            j = nullptr;
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        for (const auto& item : v) {
            Json element;
            typename T::value_type copy = item;
            WriteValue(element, copy, ctx);
            j.push_back(std::move(element));
        }
    } else if constexpr (HasFields<T>) {
        j = Json::object();
        FieldVisitor nested(ctx, j);
        const_cast<T&>(v).Fields(nested);
    } else {
        static_assert(sizeof(T) == 0, "This type cannot be a serialised field.");
    }
}

} // namespace host
