#pragma once
#include <string>
#include <string_view>

namespace host {

// An asset loaded from a bundle by name: its bytes (a picture, a sound, a text, book metadata...). Holders
// share it; when its bundle is unloaded with its loaded objects, the bytes are freed and it reads as
// unloaded, never as freed memory.
class BundleAsset {
public:
    BundleAsset(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    // Empty once unloaded.
    const std::string& Bytes() const { return bytes_; }
    std::string_view Text() const { return bytes_; }
    void Unload() {
        loaded_ = false;
        std::string().swap(bytes_);
    }

private:
    std::string name_;
    std::string bytes_;
    bool loaded_ = true;
};

} // namespace host
