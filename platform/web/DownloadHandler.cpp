#include "web/DownloadHandler.hpp"

#include <algorithm>

namespace host {

bool DownloadHandlerBuffer::Begin(long, int64_t expectedLength) {
    data_.clear();
    if (expectedLength > static_cast<int64_t>(maxBytes_))
        return Refuse("The response is larger than " + std::to_string(maxBytes_) + " bytes.");
    // Announced lengths are reserved only up to a modest size: the announcement may be false.
    if (expectedLength > 0)
        data_.reserve(std::min<size_t>(static_cast<size_t>(expectedLength), 16u << 20));
    return true;
}

bool DownloadHandlerBuffer::Receive(std::string_view bytes) {
    if (bytes.size() > maxBytes_ - data_.size())
        return Refuse("The response is larger than " + std::to_string(maxBytes_) + " bytes.");
    data_.append(bytes);
    return true;
}

bool DownloadHandlerBuffer::Finish(bool) {
    MarkDone();
    return true;
}

} // namespace host
