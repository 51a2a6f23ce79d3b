#pragma once
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App {

class DarkModeController;

// Recolours one component of its object on the dark-mode switch's events, with a light and a dark colour.
class DarkModeColorChanger : public host::Component {
public:
    // Which component is recoloured, and with which pair; any other value recolours like Image.
    enum class Condition { Image = 0, RichText = 1, VectorImage = 2, VectorImageText = 3, CameraBackground = 4 };

    host::Color m_DefalutBackground{1, 1, 1, 1};
    host::Color m_DefalutText{0, 0, 0, 1};
    host::Color m_DarkModeColorCanvas{67 / 255.0f, 68 / 255.0f, 66 / 255.0f, 1};
    host::Color m_DarkModeColorText{1, 1, 1, 1};
    Condition condition = Condition::Image;

    void DarkMode();
    void LightMode();

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Write(bool dark);
    host::Ref<DarkModeController> controller_;
    host::EventToken darkToken_, lightToken_;
};

} // namespace Orlind::App

HOST_ENUM_NAMES(Orlind::App::DarkModeColorChanger::Condition,
                {Orlind::App::DarkModeColorChanger::Condition::Image, "Image"},
                {Orlind::App::DarkModeColorChanger::Condition::RichText, "RichText"},
                {Orlind::App::DarkModeColorChanger::Condition::VectorImage, "VectorImage"},
                {Orlind::App::DarkModeColorChanger::Condition::VectorImageText, "VectorImageText"},
                {Orlind::App::DarkModeColorChanger::Condition::CameraBackground, "CameraBackground"});
