#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// Reusable styling for labels of rich text: an ordered list of tags put around a text.
struct StyleSheet {
    struct Style {
        enum class ValueType { Number, Color, Text };

        // The units a number value may carry, in their order.
        struct Unit {
            static constexpr std::string_view pixels = "px";
            static constexpr std::string_view percentages = "%";
            static constexpr std::string_view em = "em";
            static const std::vector<std::string>& All();
            static int Count();
            static const std::string& Get(int index);
            // The unit's place in the list; a text that is not a unit throws std::invalid_argument("Unit not
            // found.").
            static int GetIndex(std::string_view text);
        };

        std::string displayName;
        std::string tag;
        std::string value;
        ValueType valueType = ValueType::Number;
        std::string unit = "px";
        bool hasValue = false;

        void Fields(host::FieldVisitor& v);
        // <tag>, or with a value <tag=value unit> for numbers and <tag=value> otherwise.
        std::string GetOpeningTag() const;
        std::string GetClosingTag() const;
        bool operator==(const Style&) const = default;
    };

    std::vector<Style> styles;

    void Fields(host::FieldVisitor& v);
    // Every opening tag in order, the text, then every closing tag in the same order.
    std::string ApplyStyles(const std::string& text) const;
    bool operator==(const StyleSheet&) const = default;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::StyleSheet::Style::ValueType,
                {Wendle::Engine::StyleSheet::Style::ValueType::Number, "Number"},
                {Wendle::Engine::StyleSheet::Style::ValueType::Color, "Color"},
                {Wendle::Engine::StyleSheet::Style::ValueType::Text, "Text"});
