#include "registry/FieldVisitor.hpp"

#include <algorithm>

#include "log/Log.hpp"
#include "text/Text.hpp"
#include "json/Utf8.hpp"

#include <cstdlib>

namespace host {

std::vector<std::string> FieldVisitor::UnknownFields() const {
    std::vector<std::string> out;
    if (!data_->is_object())
        return out;
    for (auto it = data_->begin(); it != data_->end(); ++it)
        if (std::none_of(visited_.begin(), visited_.end(), [&](const char* name) { return it.key() == name; }))
            out.push_back(it.key());
    return out;
}

std::string FieldVisitor::Place() const {
    std::string place = outer_ ? outer_->Place() : lazy_ ? lazy_->Text() : base_;
    if (field_)
        place += ", field '" + std::string(field_) + "'";
    return place;
}

void FieldVisitor::ReportError(const std::string& text) {
    ++errors_;
    if (policy_ == FieldErrorPolicy::Refuse)
        throw FieldReadError(Place() + ": " + text + ".");
    Log::Error(Place() + ": " + text + ".");
}
void FieldVisitor::ReportWarning(const std::string& text) {
    Log::Warning(Place() + ": " + text + ".");
}

namespace detail {
void ThrowType(const char* expected, const Json& j) {
    throw std::runtime_error(std::string("expected ") + expected + ", found " + j.type_name());
}
void ThrowFault(FieldFault fault, const char* expected, const Json& j) {
    if (fault == FieldFault::OutOfRange)
        throw std::runtime_error("the number is out of range");
    if (fault == FieldFault::NotAName)
        throw std::runtime_error("'" + QuoteForMessage(j.get<std::string>()) + "' is not a value of the enumeration");
    ThrowType(expected, j);
}
} // namespace detail

} // namespace host
