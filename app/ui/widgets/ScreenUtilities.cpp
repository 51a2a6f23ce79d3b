#include "app/ui/widgets/ScreenUtilities.hpp"

#include <cmath>

#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(IntroImageHandler, "IntroImageHandler");

namespace {
// Closed bands, tested in this order; the bounds are single-precision constants compared in double precision.
struct Band {
    float low, high;
    AspectRatio ratio;
};
constexpr Band kBands[] = {
    {1.7523f, 1.7877f, AspectRatio::SixteenXNine}, {0.556875f, 0.568125f, AspectRatio::NineXSixteen},
    {0.7425f, 0.7575f, AspectRatio::ThreeXFour},   {1.3167f, 1.3433f, AspectRatio::FourXThree},
    {1.584f, 1.616f, AspectRatio::SixteenXTen},    {0.61875f, 0.63125f, AspectRatio::TenXSixteen},
};
} // namespace

double ScreenUtilities::CalculateAspectRatio(double width, double height) {
    return height != 0 ? width / height : 0;
}

AspectRatio ScreenUtilities::CheckAspectRatio(double width, double height) {
    // A screen of no height (or a value that is not a number) has no shape.
    const double ratio = CalculateAspectRatio(width, height);
    if (!std::isfinite(ratio))
        return AspectRatio::NotFound;
    for (const Band& b : kBands)
        if (ratio >= static_cast<double>(b.low) && ratio <= static_cast<double>(b.high))
            return b.ratio;
    return AspectRatio::NotFound;
}

AspectRatio ScreenUtilities::CurrentAspectRatio() {
    return CheckAspectRatio(host::Device::ScreenWidth(), host::Device::ScreenHeight());
}

void IntroImageHandler::Fields(host::FieldVisitor& v) {
    v.Field("_image", _image);
}

void IntroImageHandler::Start() {
    if (!_image)
        _image = host::Ref<host::Image>(GetObject().GetComponent<host::Image>());
    auto* image = _image.Get();
    const AspectRatio ratio = ScreenUtilities::CurrentAspectRatio();
    const size_t index = ratio == AspectRatio::NineXSixteen ? 0 : ratio == AspectRatio::ThreeXFour ? 1 : 2;
    if (index == 2)
        return;
    host::Log::Info(index == 0 ? "Changed to 9x16 Image" : "Changed to 3x4 Image");
    // A scene without the sprite for this shape keeps its picture.
    if (image && index < backgroundSprites.size())
        image->SetSprite(backgroundSprites[index]);
}

} // namespace Orlind::App::UI
