#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "math/Math.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Component;
}

namespace Orlind::App::Themes {

// A colour role (a background, a text colour, ...), named by its role name.
struct ThemeElementClass {
    std::string name;
    bool operator==(const ThemeElementClass&) const = default;
};

// The colour of one role. Its identity matters: an element that was last given this very data is not
// written again.
struct ThemeElementClassData {
    host::Color Color;

    // A new data holding the component's current colour: the graphic colour of an image, vector image or
    // rich-text label (their subclasses included), the background colour of a camera, the colour of a sprite
    // renderer. Any other component (or none) is an std::out_of_range error.
    static std::shared_ptr<ThemeElementClassData> FromComponent(const host::Component* component);
    // Writes a colour to such a component; std::out_of_range for any other.
    static void WriteColor(host::Component* component, const host::Color& color);
};

using ThemeElementClassDataPtr = std::shared_ptr<ThemeElementClassData>;

// Colours by role. Lookups take the first entry of a role.
class Theme {
public:
    struct SerializedThemeElement {
        ThemeElementClassDataPtr Data;
        ThemeElementClass Class;
    };

    std::string name;
    std::vector<SerializedThemeElement> serializedClasses;

    // The first entry's data for that role; none when the theme has no entry for it.
    ThemeElementClassDataPtr TryGetClassData(const ThemeElementClass& role) const;
    // One entry per pair, in the given order.
    void SetClasses(const std::vector<std::pair<ThemeElementClass, ThemeElementClassDataPtr>>& classes);

    // The stored form: {"serializedClasses": [{"Class": "background", "Data": {"Color": [r, g, b, a]}}]}.
    void Fields(host::FieldVisitor& v);
};

using ThemePtr = std::shared_ptr<Theme>;

} // namespace Orlind::App::Themes
