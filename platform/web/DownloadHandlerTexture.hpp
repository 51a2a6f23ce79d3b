#pragma once
#include <memory>

#include "textures/Texture2D.hpp"
#include "web/DownloadHandler.hpp"

namespace host {

// Keeps the body in memory and decodes it into a texture after a complete transfer with a success
// status. A body that is no picture leaves Texture() empty with the reason in DecodeError(); the transfer
// itself still succeeded.
class DownloadHandlerTexture : public DownloadHandler {
public:
    explicit DownloadHandlerTexture(ImageLimits limits = {}) : limits_(limits), buffer_(limits.maxEncodedBytes) {}

    // The decoded texture; empty before the end, after a failed transfer or for a body that is no picture.
    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    const std::string& DecodeError() const { return decodeError_; }

    bool Begin(long status, int64_t expectedLength) override;
    bool Receive(std::string_view bytes) override;
    bool Finish(bool complete) override;

private:
    ImageLimits limits_;
    DownloadHandlerBuffer buffer_;
    std::shared_ptr<Texture2D> texture_;
    std::string decodeError_;
};

} // namespace host
