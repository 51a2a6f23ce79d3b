#include "textures/Texture2D.hpp"

#include <cstring>
#include <limits>

#include <stb_image.h>

namespace host {

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width < 0 || height < 0 || pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("A texture needs width x height x 4 bytes.");
}

void Texture2D::Destroy() {
    destroyed_ = true;
    std::vector<uint8_t>().swap(pixels_);
}

std::shared_ptr<Texture2D> DecodeImage(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.empty())
        throw ImageDecodeError("The picture is empty.");
    if (bytes.size() > limits.maxEncodedBytes || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw ImageDecodeError("The picture is larger than " + std::to_string(limits.maxEncodedBytes) + " bytes.");
    auto data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: the size is checked before any pixel memory is asked for.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        throw ImageDecodeError(std::string("Not a picture: ") + stbi_failure_reason() + ".");
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limits.maxPixels)
        throw ImageDecodeError("The picture's size " + std::to_string(width) + " x " + std::to_string(height) +
                               " is beyond the limits.");
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels)
        throw ImageDecodeError(std::string("The picture cannot be decoded: ") + stbi_failure_reason() + ".");
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> rgba(pixels, pixels + size);
    stbi_image_free(pixels);
    return std::make_shared<Texture2D>(width, height, std::move(rgba));
}

} // namespace host
