/*
 * Paints one component on the same object with a light or dark colour, chosen by the condition
 * field. Enabling the component subscribes it to the current DarkModeController and paints it once
 * from the stored setting; after that the controller's two events repaint it. Disabling ends the
 * subscriptions, so changes made meanwhile are picked up by the paint at the next enabling.
 */
#include "app/ui/themes/DarkModeColorChanger.hpp"

#include "app/ui/themes/DarkModeController.hpp"
#include "app/ui/themes/DarkModeSettings.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/Camera.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(DarkModeColorChanger, "Orlind.App.DarkModeColorChanger");

void DarkModeColorChanger::Fields(host::FieldVisitor& v) {
    v.Field("m_DefalutBackground", m_DefalutBackground);
    v.Field("m_DefalutText", m_DefalutText);
    v.Field("m_DarkModeColorCanvas", m_DarkModeColorCanvas);
    v.Field("m_DarkModeColorText", m_DarkModeColorText);
    v.Field("condition", condition);
}

// Picks both colours first, then uses the one that fits the condition. VectorImageText is a vector
// image painted with the text colour, so with the default fields it turns white in dark mode,
// where VectorImage would take the dark canvas colour. An object without the chosen component is
// left unchanged.
void DarkModeColorChanger::Write(bool dark) {
    const host::Color& background = dark ? m_DarkModeColorCanvas : m_DefalutBackground;
    const host::Color& text = dark ? m_DarkModeColorText : m_DefalutText;
    switch (condition) {
    case Condition::RichText:
        if (auto* label = GetComponent<host::RichTextLabel>())
            label->SetColor(text);
        return;
    case Condition::VectorImage:
        if (auto* vector = GetComponent<host::VectorImage>())
            vector->SetColor(background);
        return;
    case Condition::VectorImageText:
        if (auto* vector = GetComponent<host::VectorImage>())
            vector->SetColor(text);
        return;
    case Condition::CameraBackground:
        if (auto* camera = GetComponent<host::Camera>())
            camera->backgroundColor = background;
        return;
    case Condition::Image:
    default:
        if (auto* image = GetComponent<host::Image>())
            image->SetColor(background);
        return;
    }
}

void DarkModeColorChanger::DarkMode() {
    if (host::Ref<DarkModeColorChanger>(this))
        Write(true);
}

void DarkModeColorChanger::LightMode() {
    if (host::Ref<DarkModeColorChanger>(this))
        Write(false);
}

void DarkModeColorChanger::OnEnable() {
    // The controller is remembered because another one may become current before OnDisable, and
    // the tokens belong to the one subscribed to here.
    controller_ = host::Ref<DarkModeController>(DarkModeController::current());
    if (auto* controller = controller_.Get()) {
        host::Ref<DarkModeColorChanger> self(this);
        darkToken_ = controller->onDarkModeTriggerEvent.Subscribe([self] {
            if (self)
                self->DarkMode();
        });
        lightToken_ = controller->onLightModeTriggerEvent.Subscribe([self] {
            if (self)
                self->LightMode();
        });
    } else {
        host::Log::Error("The colour changer on '" + GetObject().Name() +
                         "' is enabled before any DarkModeController.");
    }
    // The events report only later changes, so the present state has to be painted here. This also
    // happens when no controller was found; the component then has its right initial colour but
    // does not follow later switches.
    Write(DarkModeSettings::DarkmodeEnabled());
}

void DarkModeColorChanger::OnDisable() {
    if (auto* controller = controller_.Get()) {
        controller->onDarkModeTriggerEvent.Unsubscribe(darkToken_);
        controller->onLightModeTriggerEvent.Unsubscribe(lightToken_);
    }
    // Released only after unsubscribing, which still needs it; the next OnEnable looks up the
    // current controller afresh.
    controller_.Reset();
}

} // namespace Orlind::App
