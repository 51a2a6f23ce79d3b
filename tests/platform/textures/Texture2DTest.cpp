// Decoding pictures into textures, hostile files, and the destroyed state that holders see.
#include <gtest/gtest.h>

#include "platform/textures/PictureFiles.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "textures/Texture2D.hpp"

namespace {

// The pixels pack red, green, blue and alpha from the top byte down: half-transparent red, then
// opaque green. Differing channels and alphas make a swapped order show.
std::string TwoByOne() {
    return webtest::Png(2, 1, [](int x, int) { return x == 0 ? 0xff000080u : 0x00ff00ffu; });
}

// The PNG with its header's size replaced, the header's checksum made good again.
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
    // The signature (8 bytes) and the IHDR chunk (4 length, 4 type, 13 data, 4 checksum) fill the
    // first 33 bytes. The chunks after them stay, so the pixel data still belongs to the 2 x 1
    // picture.
    return picturetest::PngHeader(width, height) + png.substr(33);
}

TEST(Texture2D, DecodesAPictureIntoRgbaRows) {
    auto texture = host::DecodeImage(TwoByOne());
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsValid());
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    // Red stays 0xff beside an alpha of 0x80, so colours must not come out multiplied by alpha.
    EXPECT_EQ(texture->Pixels(), (std::vector<uint8_t>{0xff, 0, 0, 0x80, 0, 0xff, 0, 0xff}));
}

TEST(Texture2D, RefusesWhatIsNoUsablePicture) {
    std::string png = TwoByOne();
    // The two huge cases break different bounds: 100000 x 1 has one long side but few pixels,
    // while 16000 x 16000 makes 256 million pixels.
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
    // The same bytes decode under the default limits in the test above, so this refusal comes from
    // the encoded size alone.
    small.maxEncodedBytes = 10;
    EXPECT_THROW(host::DecodeImage(png, small), host::ImageDecodeError);
}

// Pictures of other kinds than PNG and JPEG, damaged ones, and headers that ask for more than the limits:
// each is refused with its reason, a size beyond the limits before any pixel is decoded.
TEST(Texture2D, RefusesHostilePicturesWithTheirReason) {
    std::string png = TwoByOne();
    std::string jpeg = picturetest::Jpeg(16, 16, 0x336699);
    // The scan's data cut after two bytes by the end marker: libjpeg would make the rest up.
    size_t scan = jpeg.find("\xff\xda");
    // The two bytes after the marker hold the segment's length, high byte first, and count
    // themselves. With three components that length is 12, so the scan's data starts 14 bytes
    // after the marker's first byte.
    size_t data =
        scan + 2 + (static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]));
    std::string corrupt = jpeg.substr(0, data + 2) + "\xff\xd9";
    // The cuts follow the file layouts: a PNG header's checksum is bytes 29 to 32, its closing
    // IEND chunk is 12 bytes and a JPEG's end marker is 2. The 190 scans are one for the DC terms
    // plus 63 for each of three components.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"16-bit PGM of 8000 x 8000", "P5\n8000 8000\n65535\n" + std::string(64, '\x7f'), "only PNG and JPEG"},
        {"Radiance picture", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 8\n" + std::string(200, '\x02'),
         "only PNG and JPEG"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "only PNG and JPEG"},
        {"BMP", "BM" + std::string(60, '\0'), "only PNG and JPEG"},
        {"16-bit PNG of 8000 x 8000, header only", picturetest::PngHeader(8000, 8000, 16, 0), "beyond the limits"},
        {"PNG wider than the limit", WithSize(png, 9000, 1), "beyond the limits"},
        {"PNG of a bad checksum", png.substr(0, 29) + "\x01\x02\x03\x04" + png.substr(33), "CRC"},
        {"PNG without its end", png.substr(0, png.size() - 12), "PNG picture cannot be decoded"},
        {"JPEG of 60000 x 60000", picturetest::WithJpegSize(jpeg, 60000, 60000), "beyond the limits"},
        {"JPEG of 5000 x 5000 (too many pixels)", picturetest::WithJpegSize(jpeg, 5000, 5000), "beyond the limits"},
        {"JPEG cut in its header", jpeg.substr(0, jpeg.size() / 3), "Not a usable JPEG picture"},
        {"JPEG without its end", jpeg.substr(0, jpeg.size() - 2), "JPEG picture cannot be decoded"},
        {"JPEG of corrupt data", corrupt, "JPEG picture cannot be decoded"},
        {"JPEG of 190 scans", picturetest::Jpeg(16, 16, 0x336699, false, true), "more than 100 scans"},
        {"JPEG start only", "\xff\xd8\xff", "Not a usable JPEG picture"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            host::DecodeImage(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const host::ImageDecodeError& e) {
            // A fragment of the message is enough, but it must be the right one: a picture refused
            // for another reason fails here.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// The kinds of PNG and JPEG that encoders write all come out as RGBA rows of the right colour.
TEST(Texture2D, DecodesInterlacedPngsAndJpegs) {
    // At 9 x 7 each of the seven Adam7 passes holds pixels. Red grows with x and green with y, up
    // to 160 and 180, so misplaced pixels show and neither value overflows its byte.
    auto interlaced = host::DecodeImage(picturetest::Png(
        9, 7, [](int x, int y) { return (x * 20u) << 24 | (y * 30u) << 16 | 0x00ffu; }, true));
    // The size checks must stop the test on failure, since the indexes below reach into the last
    // pixel: (6 * 9 + 8) * 4 is 248 of 252 bytes.
    ASSERT_EQ(interlaced->Width(), 9);
    ASSERT_EQ(interlaced->Height(), 7);
    EXPECT_EQ(interlaced->Pixels()[(6 * 9 + 8) * 4 + 0], 160);
    EXPECT_EQ(interlaced->Pixels()[(6 * 9 + 8) * 4 + 1], 180);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive JPEG" : "baseline JPEG");
        // Neither 20 nor 10 is a multiple of the 8-pixel JPEG block, so the padding must not reach
        // the rows.
        auto texture = host::DecodeImage(picturetest::Jpeg(20, 10, 0x3366cc, progressive));
        ASSERT_EQ(texture->Width(), 20);
        ASSERT_EQ(texture->Height(), 10);
        const auto& p = texture->Pixels();
        // JPEG is lossy, so colours may be off by a few steps. It carries no alpha, so that byte
        // must be exactly opaque.
        EXPECT_NEAR(p[0], 0x33, 3);
        EXPECT_NEAR(p[1], 0x66, 3);
        EXPECT_NEAR(p[2], 0xcc, 3);
        EXPECT_EQ(p[3], 0xff);
    }
}

TEST(Texture2D, AHolderOfADestroyedTextureSeesItInvalid) {
    auto texture = host::DecodeImage(TwoByOne());
    // Both pointers share one object, so destroying it through the first must show through the
    // second, which stays non-null and usable for queries.
    std::shared_ptr<host::Texture2D> view = texture;
    texture->Destroy();
    EXPECT_FALSE(view->IsValid());
    EXPECT_EQ(view->Width(), 0);
    EXPECT_EQ(view->Height(), 0);
    EXPECT_TRUE(view->Pixels().empty());
    // A 2 x 2 RGBA texture needs 16 bytes; a buffer of any other size, here 3, must not become a
    // texture.
    EXPECT_THROW(host::Texture2D(2, 2, std::vector<uint8_t>(3)), std::invalid_argument);
}

} // namespace
