/*
 * Writes rich-text tags around a text from an ordered list of styles. ApplyStyles asks each style
 * for its opening and closing tag; the unit functions present the allowed number units as an
 * indexed list.
 */
#include "engine/ui/StyleSheet.hpp"

#include <stdexcept>

namespace Wendle::Engine {

const std::vector<std::string>& StyleSheet::Style::Unit::All() {
    // Built on the first call and kept from then on, so the references that All and Get return
    // stay valid.
    static const std::vector<std::string> all{std::string(pixels), std::string(percentages), std::string(em)};
    return all;
}

int StyleSheet::Style::Unit::Count() {
    return static_cast<int>(All().size());
}

const std::string& StyleSheet::Style::Unit::Get(int index) {
    if (index < 0 || index >= Count())
        throw std::out_of_range("Unit index out of range.");
    return All()[static_cast<size_t>(index)];
}

// The match is exact, including case and spaces, so "PX" throws.
int StyleSheet::Style::Unit::GetIndex(std::string_view text) {
    const auto& all = All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == text)
            return static_cast<int>(i);
    throw std::invalid_argument("Unit not found.");
}

void StyleSheet::Style::Fields(host::FieldVisitor& v) {
    v.Field("displayName", displayName);
    v.Field("tag", tag);
    v.Field("value", value);
    v.Field("valueType", valueType);
    v.Field("unit", unit);
    v.Field("hasValue", hasValue);
}

std::string StyleSheet::Style::GetOpeningTag() const {
    if (!hasValue)
        return "<" + tag + ">";
    // Only a number carries its unit: value 20 with unit px is written as 20px, while a colour or
    // text value leaves the unit out.
    if (valueType == ValueType::Number)
        return "<" + tag + "=" + value + unit + ">";
    return "<" + tag + "=" + value + ">";
}

std::string StyleSheet::Style::GetClosingTag() const {
    return "</" + tag + ">";
}

void StyleSheet::Fields(host::FieldVisitor& v) {
    v.Field("styles", styles);
}

// With no styles the text comes back unchanged.
std::string StyleSheet::ApplyStyles(const std::string& text) const {
    std::string out;
    for (const auto& s : styles)
        out += s.GetOpeningTag();
    out += text;
    // Closed in the order they were opened, as stored sheets expect.
    for (const auto& s : styles)
        out += s.GetClosingTag();
    return out;
}

} // namespace Wendle::Engine
