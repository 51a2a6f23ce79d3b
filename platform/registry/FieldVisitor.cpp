/*
 * Finds data members that no field asked for, and turns conversion faults into messages. The
 * detail functions throw when a value does not convert; ReadField catches that and hands the text
 * to ReportError, which adds the place and then logs or throws, by policy. UnknownFields compares
 * against the names visited so far, so it is to be called after the type's Fields has run.
 */
#include "registry/FieldVisitor.hpp"

#include <algorithm>

#include "log/Log.hpp"
#include "text/Text.hpp"
#include "json/Utf8.hpp"

#include <cstdlib>

namespace host {

bool FieldVisitor::WasVisited(std::string_view name) const {
    // The count runs on past the inline array: after 20 names, 16 are in place and 4 in
    // moreVisited_.
    size_t inPlace = std::min(visitedCount_, InlineVisited);
    return std::any_of(inlineVisited_, inlineVisited_ + inPlace, [&](const char* v) { return name == v; }) ||
           std::any_of(moreVisited_.begin(), moreVisited_.end(), [&](const char* v) { return name == v; });
}

std::vector<std::string> FieldVisitor::UnknownFields() const {
    std::vector<std::string> out;
    if (!data_) {
        if (!tape_.is_object())
            return out;
        for (auto it = tape_.begin(), last = tape_.end(); it != last; ++it)
            if (!WasVisited(it.key()))
                out.emplace_back(it.key());
        return out;
    }
    if (!data_->is_object())
        return out;
    for (auto it = data_->begin(); it != data_->end(); ++it)
        if (!WasVisited(it.key()))
            out.push_back(it.key());
    return out;
}

std::string FieldVisitor::Place() const {
    // The outermost place comes first: a field b in a record held by field a gives "base, field
    // 'a', field 'b'".
    std::string place = outer_ ? outer_->Place() : lazy_ ? lazy_->Text() : base_;
    if (field_)
        place += ", field '" + std::string(field_) + "'";
    return place;
}

void FieldVisitor::ReportError(const std::string& text) {
    ++errors_;
    // ReadField rethrows this type untouched, so the enclosing visitors do not add their places a
    // second time.
    if (policy_ == FieldErrorPolicy::Refuse)
        throw FieldReadError(Place() + ": " + text + ".");
    Log::Error(Place() + ": " + text + ".");
}
void FieldVisitor::ReportWarning(const std::string& text) {
    Log::Warning(Place() + ": " + text + ".");
}

namespace detail {
namespace {
template <class V> [[noreturn]] void TypeError(const char* expected, const V& j) {
    throw std::runtime_error(std::string("expected ") + expected + ", found " + j.type_name());
}
template <class V> [[noreturn]] void Fault(FieldFault fault, const char* expected, const V& j) {
    if (fault == FieldFault::OutOfRange)
        throw std::runtime_error("the number is out of range");
    // Decode gives NotAName only for a string value, which TextOf needs.
    if (fault == FieldFault::NotAName)
        throw std::runtime_error("'" + QuoteForMessage(TextOf(j)) + "' is not a value of the enumeration");
    TypeError(expected, j);
}
} // namespace

void ThrowType(const char* expected, const Json& j) {
    TypeError(expected, j);
}
void ThrowType(const char* expected, const TapeValue& j) {
    TypeError(expected, j);
}
void ThrowFault(FieldFault fault, const char* expected, const Json& j) {
    Fault(fault, expected, j);
}
void ThrowFault(FieldFault fault, const char* expected, const TapeValue& j) {
    Fault(fault, expected, j);
}
} // namespace detail

} // namespace host
