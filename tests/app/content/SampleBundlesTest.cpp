// The checked-in sample bundles against their folders: every bundle document names a bundle file that
// exists, has the document's size and holds exactly what packing its folder gives. Fails when a sample
// folder changed without scripts/pack-samples.sh.
#include <gtest/gtest.h>

#include <filesystem>

#include "bundles/AssetBundle.hpp"
#include "bundles/BundleErrors.hpp"
#include "bundles/BundlePacker.hpp"
#include "bundles/ZipArchive.hpp"
#include "files/Files.hpp"
#include "json/JsonReader.hpp"

namespace {

namespace fs = std::filesystem;
// The root comes from the ORLIND_SOURCE_DIR macro, so the test does not depend on the directory it
// is started in.
const fs::path kSamples = fs::path(ORLIND_SOURCE_DIR) / "samples";

TEST(SampleBundles, EveryBundleDocumentNamesACurrentBundleOfItsFolderWithItsRealSize) {
    int checked = 0;
    for (const char* collection : {"assetbundles", "topbanners"}) {
        for (auto& entry : fs::directory_iterator(kSamples / "cloud/documents/environments/prod" / collection)) {
            std::string id = entry.path().stem().string();
            SCOPED_TRACE(id);
            // A folder under titles wins; the banners path is only the fallback and may not exist,
            // which the check below reports.
            fs::path folder =
                fs::exists(kSamples / "titles" / id) ? kSamples / "titles" / id : kSamples / "banners" / id;
            ASSERT_TRUE(fs::is_directory(folder)) << "no folder for " << id;
            host::Json doc = host::ReadJson(*host::files::ReadAll(entry.path().string()),
                                            host::json_limits::CloudDocument, entry.path().string());
            ASSERT_TRUE(doc.contains("platform"));
            // Computed once per document: the bundles of all its platforms are compared with this
            // one folder.
            host::BundleManifest expected = host::BundlePacker::ManifestOf(folder.string());
            for (auto& [platform, ref] : doc["platform"].items()) {
                SCOPED_TRACE(platform);
                std::string path = ref["path"].get<std::string>();
                ASSERT_TRUE(path.starts_with("gs://"));
                fs::path file = kSamples / "cloud/storage" / path.substr(5);
                ASSERT_TRUE(fs::is_regular_file(file)) << file;
                EXPECT_EQ(ref["sizeBytes"].get<int64_t>(), static_cast<int64_t>(fs::file_size(file)))
                    << "run scripts/pack-samples.sh";
                host::BundleManifest packed = host::AssetBundle::Check(file.string());
                EXPECT_EQ(packed.name, expected.name);
                EXPECT_EQ(packed.scenes, expected.scenes) << "run scripts/pack-samples.sh";
                EXPECT_EQ(packed.assets, expected.assets) << "run scripts/pack-samples.sh";
                host::ZipArchive zip(file.string(), file.string());
                // This loop goes from the bundle to the folder, so a file that only the folder has
                // cannot show here; the manifest comparison above has to reveal it.
                for (auto& name : zip.EntryPaths()) {
                    // The manifest's fields were compared above, so its entry is not looked up in
                    // the folder.
                    if (name == host::BundleManifest::EntryPath)
                        continue;
                    EXPECT_EQ(zip.Read(name), host::files::ReadAll((folder / name).string()))
                        << name << " is stale: run scripts/pack-samples.sh";
                }
                ++checked;
            }
        }
    }
    // Guards against a pass with nothing checked, since empty directories would skip the loops: 6
    // documents times 2 platforms.
    EXPECT_EQ(checked, 12); // five titles and one banner, for two platforms
}

} // namespace
