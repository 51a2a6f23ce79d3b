// The flag picture keeps its width and takes its height from the picture's aspect ratio.
#include <memory>
#include <vector>

#include "../../../platform/ui/UiFixture.hpp"
#include "app/ui/covers/CoverImage.hpp"
#include "textures/Texture2D.hpp"
#include "ui/widgets/RawImage.hpp"

using namespace host;
using Orlind::App::Covers::TitleFlagRatioAdjuster;

namespace {

// Puts pictures of several shapes on one flag rect, 120 wide, and calls AdjustFlagSize after each.
// The height becomes 120 * height / width, such as 120 * 100 / 200 = 60, while a missing or empty
// picture leaves the rect as it was.
class FlagRatio : public uitest::UiTest {};

TEST_F(FlagRatio, HeightFollowsThePictureAndAPictureWithoutAreaChangesNothing) {
    struct Case {
        int width, height; // of the picture; 0 x 0: none set
        Vector2 size;
    };
    const Case cases[] = {
        {200, 100, {120, 60}}, {100, 300, {120, 360}}, {3, 2, {120, 80}}, {0, 10, {120, 50}}, {0, 0, {120, 50}},
    };
    auto& rect = MakeRect("Flag", nullptr, {{"sizeDelta", {120, 50}}});
    auto& image = Add<RawImage>(rect);
    auto& adjuster = Add<TitleFlagRatioAdjuster>(rect);
    Build();
    for (const auto& c : cases) {
        // The size is put back before each case. Otherwise the cases that expect no change would
        // see the height left by the case before.
        rect.SetSizeDelta({120, 50});
        // A picture of 0 by 10 is still a texture, with no pixels, and tests the zero width; 0 by
        // 0 stands for no texture.
        image.SetTexture(c.width || c.height
                             ? std::make_shared<Texture2D>(
                                   c.width, c.height, std::vector<uint8_t>(static_cast<size_t>(c.width * c.height * 4)))
                             : nullptr);
        adjuster.AdjustFlagSize();
        EXPECT_FLOAT_EQ(rect.Size().x, c.size.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(rect.Size().y, c.size.y) << c.width << "x" << c.height;
    }
}

} // namespace
