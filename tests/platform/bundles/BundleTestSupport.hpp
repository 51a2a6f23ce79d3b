#pragma once
// Small title folders and hand-made zip archives for the bundle tests.
#include <string>
#include <vector>

#include <zip.h>

#include "platform/cloud/CloudTestFolder.hpp"

namespace bundletest {

// A title folder with a book main scene, one page and two assets.
inline void WriteTitle(const cloudtest::CloudTestFolder& root, const std::string& folder) {
    root.Write(folder + "/Main.scene.json", R"({"name": "Main", "objects": [{"id": 1, "name": "Book"}]})");
    root.Write(
        folder + "/Cover.scene.json",
        R"({"name": "Cover", "objects": [{"id": 1, "name": "Page"}, {"id": 2, "name": "Lantern", "parent": 1}]})");
    root.Write(folder + "/art/lantern.png", "not really a picture");
    root.Write(folder + "/book.json", R"({"title": "Lantern Walk"})");
}

struct Entry {
    std::string path;
    std::string bytes;
    unsigned mode = 0100644; // a regular file; 0120777 is a link
    bool deflate = true;
};

// Writes the entries as a zip archive, as they are: nothing is checked.
inline void WriteZip(const std::string& file, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (auto& e : entries) {
        zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, e.path.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << e.path;
        zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, e.mode << 16);
        zip_set_file_compression(zip, index, e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

inline std::string Manifest(const std::string& name, const std::vector<std::string>& scenes,
                            const std::vector<std::string>& assets = {}) {
    nlohmann::ordered_json m{{"name", name}, {"scenes", scenes}, {"assets", assets}};
    return m.dump();
}

inline const char* kScene = R"({"name": "Main", "objects": [{"id": 1, "name": "Book"}]})";

} // namespace bundletest
