#pragma once
// The faces the text figures were taken on: DejaVu Sans 2.37 as Debian's fonts-dejavu-core and
// fonts-dejavu-extra install it (scripts/setup.sh). Another version of a face moves the figures, so the
// files are checked by size and hash before any figure is compared.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hash/Hash128.hpp"
#include "text/FontFace.hpp"
#include "text/TextLayout.hpp"

namespace texttest {

inline const std::string kFaceFolder = "/usr/share/fonts/truetype/dejavu";

struct PinnedFace {
    const char* file;
    size_t bytes;
    const char* hash;
};
inline constexpr PinnedFace kPinnedFaces[] = {
    {"DejaVuSans.ttf", 759720, "b52fa19988f1289b916988f36c01da7a"},
    {"DejaVuSans-Bold.ttf", 708920, "38d203f0942db4f6d79dca652eaa703d"},
    {"DejaVuSans-Oblique.ttf", 637648, "d183bdf3e27833318a80cd8468f6bb14"},
};

// Empty when the installed faces are the pinned ones; else what differs.
inline std::string CheckPinnedFaces() {
    std::string problems;
    for (const auto& face : kPinnedFaces) {
        std::ifstream in(kFaceFolder + "/" + face.file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string data = bytes.str();
        if (!in.good() && data.empty())
            problems += std::string(face.file) + " is not installed (run scripts/setup.sh); ";
        else if (data.size() != face.bytes || host::Hash128::Of(data).ToString() != face.hash)
            problems += std::string(face.file) + " is not the DejaVu 2.37 face the figures were taken on; ";
    }
    return problems;
}

inline host::TextFaces OpenFaces() {
    return {host::FontFace::Open(kFaceFolder + "/DejaVuSans.ttf"),
            host::FontFace::Open(kFaceFolder + "/DejaVuSans-Bold.ttf"),
            host::FontFace::Open(kFaceFolder + "/DejaVuSans-Oblique.ttf")};
}

} // namespace texttest
