/*
 * Collects the encoded body in an inner buffer handler and decodes it in Finish, where a picture
 * that cannot be decoded is recorded without failing the download.
 */
#include "web/DownloadHandlerTexture.hpp"

namespace host {

bool DownloadHandlerTexture::Begin(long status, int64_t expectedLength) {
    texture_.reset();
    decodeError_.clear();
    if (!buffer_.Begin(status, expectedLength))
        return Refuse(buffer_.Error());
    return true;
}

bool DownloadHandlerTexture::Receive(std::string_view bytes) {
    if (!buffer_.Receive(bytes))
        return Refuse(buffer_.Error());
    return true;
}

bool DownloadHandlerTexture::Finish(bool complete) {
    MarkDone();
    buffer_.Finish(complete);
    // An incomplete body is never decoded.
    if (complete) {
        try {
            texture_ = DecodeImage(buffer_.Data(), limits_);
        } catch (const ImageDecodeError& e) {
            decodeError_ = e.what();
        }
    }
    // The encoded bytes are not needed once decoded.
    buffer_ = DownloadHandlerBuffer(limits_.maxEncodedBytes);
    return true;
}

} // namespace host
