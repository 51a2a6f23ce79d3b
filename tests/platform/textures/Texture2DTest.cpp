// Decoding pictures into textures, hostile files, and the destroyed state that holders see.
#include <gtest/gtest.h>

#include "platform/web/WebTestSupport.hpp"
#include "textures/Texture2D.hpp"

namespace {

std::string TwoByOne() {
    return webtest::Png(2, 1, [](int x, int) { return x == 0 ? 0xff000080u : 0x00ff00ffu; });
}

// The PNG with its header's size replaced (stb_image does not check chunk checksums).
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

TEST(Texture2D, DecodesAPictureIntoRgbaRows) {
    auto texture = host::DecodeImage(TwoByOne());
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsValid());
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    EXPECT_EQ(texture->Pixels(), (std::vector<uint8_t>{0xff, 0, 0, 0x80, 0, 0xff, 0, 0xff}));
}

TEST(Texture2D, RefusesWhatIsNoUsablePicture) {
    std::string png = TwoByOne();
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a picture"},
        {"truncated", png.substr(0, png.size() / 2)},
        {"header only", png.substr(0, 33)},
        {"huge side", WithSize(png, 100000, 1)},
        {"huge area", WithSize(png, 16000, 16000)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(host::DecodeImage(c.bytes), host::ImageDecodeError);
    }
    host::ImageLimits small;
    small.maxEncodedBytes = 10;
    EXPECT_THROW(host::DecodeImage(png, small), host::ImageDecodeError);
}

TEST(Texture2D, AHolderOfADestroyedTextureSeesItInvalid) {
    auto texture = host::DecodeImage(TwoByOne());
    std::shared_ptr<host::Texture2D> view = texture;
    texture->Destroy();
    EXPECT_FALSE(view->IsValid());
    EXPECT_EQ(view->Width(), 0);
    EXPECT_EQ(view->Height(), 0);
    EXPECT_TRUE(view->Pixels().empty());
    EXPECT_THROW(host::Texture2D(2, 2, std::vector<uint8_t>(3)), std::invalid_argument);
}

} // namespace
