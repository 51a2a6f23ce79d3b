#pragma once
#include <memory>
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "render/Sprite.hpp"
#include "ui/widgets/Image.hpp"

namespace Orlind::App::UI {

enum class AspectRatio {
    ThreeXFour = 0,
    NineXSixteen = 1,
    SixteenXNine = 2,
    SixteenXTen = 3,
    TenXSixteen = 4,
    FourXThree = 5,
    NotFound = 6
};

// The screen's shape among the common ones, each within about 1 % of its ratio.
class ScreenUtilities {
public:
    static AspectRatio CurrentAspectRatio();
    static AspectRatio CheckAspectRatio(double width, double height);
    // Width over height; 0 for a height of 0.
    static double CalculateAspectRatio(double width, double height);
};

// Chooses the intro background for tall (9:16) and for 3:4 screens; other screens keep the scene's.
class IntroImageHandler : public host::Component {
public:
    host::Ref<host::Image> _image;
    // Index 0 for 9:16 screens, index 1 for 3:4 screens.
    std::vector<std::shared_ptr<const host::Sprite>> backgroundSprites;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
};

} // namespace Orlind::App::UI

HOST_ENUM_NAMES(Orlind::App::UI::AspectRatio, {Orlind::App::UI::AspectRatio::ThreeXFour, "ThreeXFour"},
                {Orlind::App::UI::AspectRatio::NineXSixteen, "NineXSixteen"},
                {Orlind::App::UI::AspectRatio::SixteenXNine, "SixteenXNine"},
                {Orlind::App::UI::AspectRatio::SixteenXTen, "SixteenXTen"},
                {Orlind::App::UI::AspectRatio::TenXSixteen, "TenXSixteen"},
                {Orlind::App::UI::AspectRatio::FourXThree, "FourXThree"},
                {Orlind::App::UI::AspectRatio::NotFound, "NotFound"});
