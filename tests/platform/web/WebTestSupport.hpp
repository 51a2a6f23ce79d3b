#pragma once
// Helpers for tests of web transfers: stepping frames while a real transfer runs, and small pictures.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/textures/PictureFiles.hpp"

#include "runtime/Runtime.hpp"
#include "web/WebRequest.hpp"

namespace webtest {

// Steps frames until `done` holds. Before each frame it waits for socket activity of the running
// transfers (not for time), so that a frame goes by for each piece of data and the virtual clock moves
// only a frame per piece.
inline bool PumpUntil(host::Runtime& rt, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        host::WebRequest::WaitForActivity(10);
        rt.Step();
    }
    return done();
}

// A PNG of `width` x `height` pixels, each pixel's RGBA given by `pixel(x, y)`.
inline std::string Png(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
    return picturetest::Png(width, height, pixel);
}

// The names of the files in `folder`, sorted.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace webtest
