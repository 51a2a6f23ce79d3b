/*
 * Captures the target's starting colour in Awake, then follows the controller from OnEnable until
 * OnDisable. Each theme change arrives through the subscription and ends in Apply, which chooses
 * the class data and remembers it as the last one written.
 */
#include "app/ui/themes/ThemeElement.hpp"

#include "app/ui/themes/ThemeController.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Themes {

HOST_REGISTER_COMPONENT(ThemeElement, "Orlind.App.Themes.ThemeElement");

void ThemeElement::Fields(host::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("themeElementClass", themeElementClass.name);
}

void ThemeElement::Awake() {
    defaultElementClass = ThemeElementClassData::FromComponent(target.Get());
}

void ThemeElement::Apply(const ThemePtr& theme) {
    if (themeElementClass.name.empty())
        return;
    ThemeElementClassDataPtr data = theme ? theme->TryGetClassData(themeElementClass) : nullptr;
    if (!data)
        data = defaultElementClass;
    // Compares pointers, not colours: choosing the same data object again writes nothing.
    if (!data || data == activeElementClass)
        return;
    activeElementClass = data;
    ThemeElementClassData::WriteColor(target.Get(), data->Color);
}

void ThemeElement::OnEnable() {
    auto& controller = ThemeController::Instance();
    host::Ref<ThemeElement> self(this);
    token_ = controller.OnActiveThemeChanged.Subscribe([self](ThemePtr theme) {
        if (self)
            self->Apply(theme);
    });
    // The event reports changes only, so the theme that is already active has to be read once
    // here.
    Apply(controller.ActiveTheme());
}

void ThemeElement::OnDisable() {
    if (auto* controller = ThemeController::Existing())
        controller->OnActiveThemeChanged.Unsubscribe(token_);
}

void ThemeElement::OnDestroy() {
    defaultElementClass.reset();
}

} // namespace Orlind::App::Themes
