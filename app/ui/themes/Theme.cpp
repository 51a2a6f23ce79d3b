/*
 * Reads and writes the colour of the supported component kinds and keeps a theme's list of colours
 * by role. Colour data is held through shared pointers, so a lookup hands out the theme's own
 * object, not a copy. For storage the list is turned into plain values and built again afterwards.
 */
#include "app/ui/themes/Theme.hpp"

#include <stdexcept>
#include <typeinfo>

#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Themes {

namespace {

// The graphic of a supported kind, tested in the order image, vector image, rich-text label.
host::Graphic* SupportedGraphic(const host::Component* component) {
    // The cast lets one helper serve both reading and writing; FromComponent, which passes a const
    // component, only calls GetColor on the result.
    auto* c = const_cast<host::Component*>(component);
    if (auto* image = dynamic_cast<host::Image*>(c))
        return image;
    if (auto* vector = dynamic_cast<host::VectorImage*>(c))
        return vector;
    if (auto* label = dynamic_cast<host::RichTextLabel*>(c))
        return label;
    return nullptr;
}

[[noreturn]] void Unsupported(const host::Component* component) {
    throw std::out_of_range(component ? "A theme element cannot colour a component of type '" + component->TypeName() +
                                            "' on '" + component->GetObject().Name() + "'."
                                      : std::string("A theme element has no target to colour."));
}

} // namespace

// Cameras and sprite renderers must match their exact type, unlike the graphics: a class derived
// from host::Camera ends in Unsupported. The exact match is also what makes the static_cast valid.
ThemeElementClassDataPtr ThemeElementClassData::FromComponent(const host::Component* component) {
    auto data = std::make_shared<ThemeElementClassData>();
    if (auto* graphic = SupportedGraphic(component))
        data->Color = graphic->GetColor();
    else if (component && typeid(*component) == typeid(host::Camera))
        data->Color = static_cast<const host::Camera*>(component)->backgroundColor;
    else if (component && typeid(*component) == typeid(host::SpriteRenderer))
        data->Color = static_cast<const host::SpriteRenderer*>(component)->color;
    else
        Unsupported(component);
    return data;
}

// Tests the same kinds in the same order as FromComponent. A kind added to one must be added to
// the other, or a colour could be read from a component but not written back.
void ThemeElementClassData::WriteColor(host::Component* component, const host::Color& color) {
    if (auto* graphic = SupportedGraphic(component))
        graphic->SetColor(color);
    else if (component && typeid(*component) == typeid(host::Camera))
        static_cast<host::Camera*>(component)->backgroundColor = color;
    else if (component && typeid(*component) == typeid(host::SpriteRenderer))
        static_cast<host::SpriteRenderer*>(component)->color = color;
    else
        Unsupported(component);
}

// Null can also mean that the first matching entry has no data; later entries of that role are not
// tried.
ThemeElementClassDataPtr Theme::TryGetClassData(const ThemeElementClass& role) const {
    for (const auto& entry : serializedClasses)
        if (entry.Class == role)
            return entry.Data;
    return nullptr;
}

void Theme::SetClasses(const std::vector<std::pair<ThemeElementClass, ThemeElementClassDataPtr>>& classes) {
    serializedClasses.clear();
    // The pair holds role then data, while the entry is declared data first, hence the swapped
    // order. The data pointers are shared, which preserves their identity, and duplicate roles are
    // kept although lookups find only the first.
    for (const auto& [role, data] : classes)
        serializedClasses.push_back({data, role});
}

namespace {
// Plain values for the visitor, standing in for the shared pointer and the role struct of a real
// entry.
struct StoredData {
    host::Color Color;
    void Fields(host::FieldVisitor& v) { v.Field("Color", Color); }
};
struct StoredEntry {
    std::string Class;
    StoredData Data;
    void Fields(host::FieldVisitor& v) {
        v.Field("Class", Class);
        v.Field("Data", Data);
    }
};
} // namespace

// One method serves both directions: the current entries are copied out, the visitor reads or
// replaces them, and the list is rebuilt from the result. Order and duplicates survive, but each
// entry gets a new data object even if no colour changed, so pointers obtained earlier no longer
// match the theme's. An entry without data comes back with a default colour.
void Theme::Fields(host::FieldVisitor& v) {
    std::vector<StoredEntry> stored;
    for (const auto& entry : serializedClasses)
        stored.push_back({entry.Class.name, {entry.Data ? entry.Data->Color : host::Color{}}});
    v.Field("serializedClasses", stored);
    serializedClasses.clear();
    for (auto& entry : stored)
        serializedClasses.push_back({std::make_shared<ThemeElementClassData>(ThemeElementClassData{entry.Data.Color}),
                                     ThemeElementClass{entry.Class}});
}

} // namespace Orlind::App::Themes
