// The packaged offline top banner: loading it again (the offline library does on every visit) replaces the
// template and keeps one copy of its scene loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/TopbannerOffline.hpp"
#include "bundles/BundlePacker.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "platform/cloud/CloudTestFolder.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneManager.hpp"

namespace {

using Orlind::App::Session;
using Orlind::App::TopbannerOffline;

// Matches scenes by name, so a second copy of the same scene counts as one more instead of hiding
// behind the first.
size_t BannerScenes() {
    size_t count = 0;
    for (host::Scene* scene : host::SceneManager::LoadedScenes())
        count += scene->Name() == "Offline Top Banner";
    return count;
}

TEST(TopbannerOffline, ALoadAgainReplacesTheTemplateAndKeepsOneCopyOfItsScene) {
    cloudtest::CloudTestFolder assets;
    std::filesystem::create_directories(assets.File("Topbanners/android"));
    // The bundle goes into the folder that the runtime below takes as its packaged assets, so no
    // download is involved in the load.
    host::BundlePacker::Pack(ORLIND_SOURCE_DIR "/samples/banners/topbanner-orlind-brand-characters",
                             assets.File("Topbanners/android/topbanner-orlind-brand-characters"));
    host::RuntimeOptions options;
    options.packagedAssetsFolder = assets.Path();
    host::Runtime runtime(options);
    host::Ref<host::SceneObject> first;
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        auto task = TopbannerOffline::LoadOfflineTopbannerBundle();
        ASSERT_TRUE(cloudtest::Finish(runtime, task));
        // Frames are stepped here because the replaced scene may still be loaded when the task
        // ends. The wait is bounded, and its condition also holds at 0 scenes, so the exact count
        // is checked again below.
        runtime.StepUntil([] { return BannerScenes() <= 1; }, 10);
        ASSERT_NE(Session::OfflineTopbanner().Get(), nullptr);
        EXPECT_EQ(Session::OfflineTopbanner()->Name(), TopbannerOffline::TemplateName);
        EXPECT_EQ(BannerScenes(), 1u);
        // Only the template of load 0 is kept. Loads 1 and 2 replace it, and the reference does
        // not keep it alive, so it reads null at the end.
        if (load == 0)
            first = Session::OfflineTopbanner();
    }
    EXPECT_EQ(first.Get(), nullptr) << "the first template went with its scene";
}

} // namespace
