#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "cloud/DocumentSnapshot.hpp"
#include "cloud/FieldValues.hpp"
#include "cloud/References.hpp"
#include "registry/FieldCodec.hpp"
#include "registry/FieldVisitor.hpp"
#include "registry/JsonNumbers.hpp"
#include "time/DateTime.hpp"
#include "json/Utf8.hpp"

namespace Orlind::App::Backend {

// A document field that does not fit its record field. The message names the field's place.
class CloudConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
} // namespace detail

class CloudFieldReader;
template <class T>
concept CloudRecord = requires(T& t, CloudFieldReader& r) {
    t.CloudFields(r);
};

// Reads a document into a record through the record's one field table, `CloudFields(CloudFieldReader&)`,
// which names every stored field by its cloud name. A field the document lacks keeps the record's
// default; a document field the record does not know is ignored; a field of the wrong type, an unknown
// enumerator name or an out-of-range number throws CloudConversionError.
// Nested records take the containing document's id and reference; after a nested record is read its
// `AfterRead(place)` runs when it has one (the place is the field path inside the document), unless the
// field was read with FieldValidatedByRecord.
class CloudFieldReader {
public:
    using Json = host::cloud::Json;

    CloudFieldReader(const Json& data, host::cloud::DocumentReference document, std::string place)
        : data_(&data), document_(std::move(document)), place_(std::move(place)) {}

    template <class T> static void ReadDocument(const host::cloud::DocumentSnapshot& snapshot, T& record) {
        CloudFieldReader reader(snapshot.Data(), snapshot.Reference(), "");
        record.CloudFields(reader);
    }

    const host::cloud::DocumentReference& Document() const { return document_; }
    const std::string& Place() const { return place_; }

    // The id and reference of the document the record was read from (not stored in the body).
    void DocumentId(std::string& id) const { id = document_.Id(); }
    void DocumentReference(host::cloud::DocumentReference& ref) const { ref = document_; }

    template <class T> void Field(const char* name, T& value) {
        auto it = data_->find(name);
        if (it == data_->end())
            return;
        Read(*it, value, Join(place_, name));
    }
    // The same for a field whose nested records the containing record repairs itself in its Validate():
    // their AfterRead does not run.
    template <class T> void FieldValidatedByRecord(const char* name, T& value) {
        bool previous = afterRead_;
        afterRead_ = false;
        try {
            Field(name, value);
        } catch (...) {
            afterRead_ = previous;
            throw;
        }
        afterRead_ = previous;
    }

private:
    static std::string Join(const std::string& place, const std::string& name) {
        return place.empty() ? name : place + "/" + name;
    }
    [[noreturn]] static void Fail(const std::string& place, const std::string& expected, const Json& j) {
        throw CloudConversionError("The field '" + place + "' holds " + Describe(j) + " where " + expected +
                                   " is expected.");
    }
    static std::string Describe(const Json& j);
    template <class T> static const char* Expected() {
        if constexpr (std::is_same_v<T, bool>)
            return "a boolean";
        else if constexpr (std::is_enum_v<T>)
            return "an enumerator name";
        else if constexpr (std::is_integral_v<T>)
            return "an integer";
        else if constexpr (std::is_floating_point_v<T>)
            return "a number";
        else
            return "a text";
    }

    template <class T> void Read(const Json& j, T& v, const std::string& place) {
        using host::cloud::FieldValues;
        if constexpr (host::ScalarField<T>) {
            // One codec with the host's files; a tagged double is its number.
            const Json* value = &j;
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                if (j.is_object() && FieldValues::IsNumber(j))
                    value = &*j.find("$double");
            switch (host::FieldDecode(*value, v, host::CloudRules)) {
            case host::FieldFault::None:
                break;
            case host::FieldFault::WrongType:
                Fail(place, Expected<T>(), j);
            case host::FieldFault::OutOfRange:
                throw CloudConversionError("The field '" + place + "' holds a number out of range.");
            case host::FieldFault::NotAName:
                throw CloudConversionError("The field '" + place + "' holds '" +
                                           host::QuoteForMessage(j.get<std::string>()) +
                                           "', which is not a name of its enumeration.");
            }
        } else if constexpr (std::is_same_v<T, host::DateTime>) {
            if (!FieldValues::TryGetTimestamp(j, v))
                Fail(place, "a timestamp", j);
        } else if constexpr (std::is_same_v<T, host::cloud::DocumentReference>) {
            if (j.is_null()) {
                v = {};
                return;
            }
            if (!FieldValues::TryGetReference(j, v))
                Fail(place, "a document reference", j);
        } else if constexpr (detail::IsOptional<T>::value) {
            if (j.is_null()) {
                v.reset();
                return;
            }
            typename T::value_type inner{};
            Read(j, inner, place);
            v = std::move(inner);
        } else if constexpr (detail::IsShared<T>::value) {
            if (j.is_null()) {
                v.reset();
                return;
            }
            auto inner = std::make_shared<typename T::element_type>();
            Read(j, *inner, place);
            v = std::move(inner);
        } else if constexpr (detail::IsVector<T>::value) {
            if (j.is_null()) {
                v.clear();
                return;
            }
            if (!j.is_array())
                Fail(place, "a list", j);
            T out;
            out.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type element{};
                Read(j[i], element, place + "/" + std::to_string(i));
                out.push_back(std::move(element));
            }
            v = std::move(out);
        } else if constexpr (detail::IsStringMap<T>::value) {
            if (!j.is_object() || FieldValues::IsTagged(j))
                Fail(place, "a map", j);
            T out;
            for (auto& [key, item] : j.items()) {
                typename T::mapped_type element{};
                Read(item, element, place + "/" + key);
                out.emplace(key, std::move(element));
            }
            v = std::move(out);
        } else if constexpr (CloudRecord<T>) {
            if (!j.is_object() || FieldValues::IsTagged(j))
                Fail(place, "a map", j);
            CloudFieldReader nested(j, document_, place);
            nested.afterRead_ = afterRead_;
            v.CloudFields(nested);
            if constexpr (requires(T & t, const std::string& p) { t.AfterRead(p); })
                if (afterRead_)
                    v.AfterRead(place);
        } else {
            static_assert(sizeof(T) == 0, "This type cannot be a cloud record field.");
        }
    }

    const Json* data_;
    host::cloud::DocumentReference document_;
    std::string place_;
    bool afterRead_ = true;
};

} // namespace Orlind::App::Backend
