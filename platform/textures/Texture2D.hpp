#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A picture in memory: RGBA bytes, four a pixel, row by row from the top. Holders share it through a
// shared_ptr; Destroy frees the pixels and leaves an invalid texture behind, so that a holder that kept it
// reads a destroyed state, never freed memory.
class Texture2D {
public:
    Texture2D(int width, int height, std::vector<uint8_t> rgba);

    // False once destroyed.
    bool IsValid() const { return !destroyed_; }
    // The size in pixels; 0 once destroyed.
    int Width() const { return destroyed_ ? 0 : width_; }
    int Height() const { return destroyed_ ? 0 : height_; }
    // The pixels; empty once destroyed.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    void Destroy();

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    bool destroyed_ = false;
};

class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits on what a picture may be, checked on its header before any pixel is decoded, so that a hostile
// file cannot ask for a huge allocation.
struct ImageLimits {
    size_t maxEncodedBytes = 32u << 20;
    int maxSide = 8192;
    uint64_t maxPixels = 16ull << 20; // 64 MiB of RGBA
};

// Decodes a PNG (libpng) or a JPEG (libjpeg-turbo) into a texture; no other format is read. Throws
// ImageDecodeError with the reason when the bytes are no such picture, a truncated or damaged one (a
// JPEG's corrupt-data warning included), or one beyond the limits.
std::shared_ptr<Texture2D> DecodeImage(std::string_view bytes, const ImageLimits& limits = {});
// Whether the bytes begin as one of the pictures DecodeImage reads (a PNG's or a JPEG's signature); a cheap
// first check for a stored file that nothing decodes yet.
bool HasPictureSignature(std::string_view bytes);

} // namespace host
