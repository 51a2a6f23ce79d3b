// Building a collection view of 500 covers in four columns (covers from their pool, pictures held by the
// texture cache, sized, placed by the masonry rule and laid out), against the layout pass over the same
// four columns of 500 rects alone. The pictures come once from a local back end before timing starts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/ui/covers/ColumnLayout.hpp"
#include "app/ui/covers/CoverButton.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/pooling/PoolManager.hpp"
#include "cloud/CloudBackend.hpp"
#include "cloud/FolderBackend.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace {

namespace fs = std::filesystem;
using Orlind::App::Backend::ContentDataReference;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using Orlind::App::Covers::ColumnLayout;

// Used both as the number of titles and as the size of the cover pool, so one pass needs no more
// covers than the pool was made for. The first benchmark's name states the figure too.
constexpr int kCovers = 500;

// The constructor finishes with one full Populate, so both benchmarks start from filled columns.
struct CoverWorld {
    fs::path folder;
    std::unique_ptr<host::Runtime> rt;
    std::shared_ptr<host::cloud::FolderBackend> backend;
    ColumnLayout* layout = nullptr;
    std::vector<std::shared_ptr<TitleData>> titles;

    CoverWorld() {
        // The process id keeps parallel runs in separate folders, and the removal clears what an
        // earlier run under the same id left behind.
        folder = fs::temp_directory_path() / ("orlind-cover-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const std::string source = std::string(ORLIND_SOURCE_DIR) + "/app/resources";
        std::vector<std::string> pictures;
        // Takes only the .png files directly inside the folder. At least one must exist, because
        // the titles below pick theirs by a remainder over this list's size.
        for (auto& entry : fs::directory_iterator(source + "/sprites"))
            if (entry.path().extension() == ".png")
                pictures.push_back(entry.path().filename().string());
        fs::create_directories(folder / "cloud/storage/local/covers");
        for (auto& p : pictures)
            fs::copy_file(source + "/sprites/" + p, folder / "cloud/storage/local/covers" / p);
        fs::create_directories(folder / "data");

        // Screen, density and orientation are set before the runtime is made, so its first frame
        // already sees the tablet.
        host::Device::SetScreen(2048, 1536); // a tablet in landscape: four columns
        host::Device::SetDpi(160);
        Orlind::App::Orientation::DeviceOrientationManager::SetAllowedOrientations(
            host::ScreenOrientation::LandscapeLeft);
        host::RuntimeOptions options;
        options.appDataFolder = (folder / "data").string();
        options.appResourcesFolder = source;
        rt = std::make_unique<host::Runtime>(options);
        host::Log::SetMinimumEchoLevel(host::LogLevel::Error);
        backend = host::cloud::FolderBackend::Create((folder / "cloud").string());
        // The server has to be running before the titles are built, since each cover's path starts
        // with its base URL.
        host::cloud::CloudBackend::SetInstance(backend);
        backend->StartHttpServer();

        host::SceneBuilder b("Collection");
        auto& parent = b.Object("Columns");
        auto& rect = b.Add<host::RectTransform>(parent, {{"sizeDelta", {1900, 0}}});
        auto& view = b.Object("View");
        layout = &b.Add<ColumnLayout>(view);
        // The rect lives on the separate "Columns" object, and the layout on "View" reaches it
        // through this reference.
        layout->columnParent = host::Ref<host::RectTransform>(&rect);
        layout->spacing = 24;
        b.Build();

        for (int i = 0; i < kCovers; ++i) {
            auto t = std::make_shared<TitleData>();
            t->Id = "title-" + std::to_string(i);
            TranslationData en;
            // Pictures repeat in turn: with 12 of them, titles 0, 12 and 24 share the first, and
            // title 499 gets number 7, counting from 0.
            const std::string& picture = pictures[static_cast<size_t>(i) % pictures.size()];
            ContentDataReference cover;
            cover.Key = "covers/" + picture;
            cover.path = backend->HttpServer().BaseUrl() + "/local/covers/" + picture;
            cover.SizeBytes = static_cast<int64_t>(fs::file_size(folder / "cloud/storage/local/covers" / picture));
            en.CoverAsset = cover;
            t->Translations = std::map<std::string, TranslationData>{{"en", en}};
            titles.push_back(t);
        }
        // Fill the pool and the texture cache once.
        PoolManager::Instance().CreatePool(layout->PrefabName(), kCovers);
        Populate();
    }
    void Populate() {
        // The task moves on as frames are stepped, so a timed pass includes every frame run until
        // it is done. The limit keeps a stuck task from looping without end.
        auto task = layout->Populate(titles);
        rt->StepUntil([&] { return task.IsDone(); }, 100000);
        task.Result();
    }
    void LayoutPass() {
        for (auto& column : layout->Columns())
            host::LayoutRebuilder::ForceRebuildLayoutImmediate(*column->contentParent);
    }
    // The layout belongs to the runtime's world and is held here by a bare pointer, so it is
    // cleared while the runtime still exists. The folder goes last because the data folder and the
    // served pictures are inside it.
    ~CoverWorld() {
        layout->Clear();
        rt.reset();
        backend.reset();
        fs::remove_all(folder);
    }
};

void BM_CollectionOf500CoversInFourColumns(benchmark::State& state) {
    CoverWorld world;
    // Each pass populates a layout that still shows the same titles from the pass before.
    for (auto _ : state)
        world.Populate();
    state.counters["columns"] = static_cast<double>(world.layout->Columns().size());
    state.counters["covers"] = static_cast<double>(world.layout->CoverButtons().size());
}
BENCHMARK(BM_CollectionOf500CoversInFourColumns)->Unit(benchmark::kMillisecond);

void BM_LayoutPassOverTheSameColumnsAlone(benchmark::State& state) {
    CoverWorld world;
    // Nothing is populated between passes, so every iteration lays out the same rects.
    for (auto _ : state)
        world.LayoutPass();
    state.counters["covers"] = static_cast<double>(world.layout->CoverButtons().size());
}
BENCHMARK(BM_LayoutPassOverTheSameColumnsAlone)->Unit(benchmark::kMillisecond);

} // namespace
