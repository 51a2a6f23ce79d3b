// Opening the sample title from the bundle cache through the title loader until its first page is entered,
// against loading the same title's scenes from its folder straight into the book engine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "cloud/FolderBackend.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "files/FileWriter.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/FolderSceneSource.hpp"
#include "scenes/SceneManager.hpp"
#include "time/Clock.hpp"

namespace {

namespace fs = std::filesystem;
using Orlind::App::BookLoader;
using Orlind::App::Session;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The main thread's CPU time, and the times it waited of its own accord (on a file sync, among others).
double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
long ThreadWaits() {
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// A copy of the sample cloud and an app data folder, removed afterwards.
struct Folders {
    fs::path root;
    Folders() {
        std::string pattern = (fs::temp_directory_path() / "orlind-title-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        root = pattern;
        fs::copy(fs::path(ORLIND_SOURCE_DIR) / "samples" / "cloud", root / "cloud", fs::copy_options::recursive);
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Per iteration: PlayTitle of the cached sample title to its first page entered (timed), then its close
// (not timed); the reference loads the book main scene of the title's folder to its first page entered.
// frames: frames until the first page, mostly the loader's waits on the virtual clock.
void BM_OpenCachedTitleToFirstPageAgainstFolder(benchmark::State& state) {
    Folders folders;
    host::RuntimeOptions options;
    options.appDataFolder = (folders.root / "app-data").string();
    options.appSceneFolder = (fs::path(ORLIND_SOURCE_DIR) / "app" / "scenes").string();
    host::Log::SetMinimumEchoLevel(host::LogLevel::Error);
    host::Runtime rt(options);
    auto backend = host::cloud::FolderBackend::Create((folders.root / "cloud").string());
    host::cloud::CloudBackend::SetInstance(backend);
    auto load = Session::LoadFirebaseData();
    rt.StepUntil([&] { return load.IsDone(); }, 1000);
    auto title = Session::GetById(Session::TitleMetaData(), "lantern-walk");
    int entries = 0;
    auto entered = Wendle::Engine::Page::OnEnter.Subscribe([&] { ++entries; });
    std::chrono::steady_clock::duration openTime{};
    double openCpu = 0;
    long openWaits = 0;
    auto open = [&](int64_t& frames) {
        BookLoader::DeletePersistedBookSession(*title);
        const int before = entries;
        const int64_t frame0 = host::Clock::FrameCount();
        auto start = std::chrono::steady_clock::now();
        double cpu0 = ThreadCpuSeconds();
        long waits0 = ThreadWaits();
        auto play = BookLoader::PlayTitle(title, true, true, true);
        bool ok = rt.StepUntil([&] { return entries > before || play.IsDone(); }, 10000) && !play.IsDone();
        openTime = std::chrono::steady_clock::now() - start;
        openCpu = ThreadCpuSeconds() - cpu0;
        openWaits = ThreadWaits() - waits0;
        frames = host::Clock::FrameCount() - frame0;
        auto exit = BookLoader::ExitCurrentTitle(BookLoader::BookExitReason::OverlayBackClicked);
        rt.StepUntil([&] { return play.IsDone() && exit.IsDone(); }, 10000);
        return ok;
    };
    int64_t frames = 0;
    if (!open(frames)) // the first opening downloads the bundle into the cache
        state.SkipWithError("the title did not open");
    auto folder = std::make_shared<host::FolderSceneSource>(
        (fs::path(ORLIND_SOURCE_DIR) / "samples" / "titles" / "lantern-walk").string());
    double loaderTime = 0, folderTime = 0, loaderCpu = 0, folderCpu = 0;
    int64_t loaderFrames = 0, folderFrames = 0;
    long loaderWaits = 0;
    uint64_t written = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        uint64_t written0 = rt.Writer().FilesWritten();
        bool ok = open(frames);
        rt.Writer().WaitAll();
        written += rt.Writer().FilesWritten() - written0;
        loaderCpu += openCpu;
        loaderWaits += openWaits;
        auto t1 = t0 + openTime;
        loaderFrames += frames;
        // The close is outside the timed span; the reference starts after it.
        auto t1b = std::chrono::steady_clock::now();
        host::SceneManager::AddSource(folder);
        Wendle::Engine::BookSession::bookSessionSaveData.Reset();
        const int before = entries;
        const int64_t frame0 = host::Clock::FrameCount();
        double cpu0 = ThreadCpuSeconds();
        auto main = host::SceneManager::LoadSceneAsync("Main", host::LoadSceneMode::Additive);
        ok = rt.StepUntil([&] { return entries > before; }, 10000) && ok;
        folderCpu += ThreadCpuSeconds() - cpu0;
        folderFrames += host::Clock::FrameCount() - frame0;
        auto t2 = std::chrono::steady_clock::now();
        for (host::Scene* scene : host::SceneManager::LoadedScenes())
            host::SceneManager::UnloadSceneAsync(scene);
        rt.StepUntil([] { return host::SceneManager::LoadedScenes().empty(); }, 100);
        host::SceneManager::RemoveSource(folder);
        if (!ok)
            state.SkipWithError("a title did not open");
        loaderTime += Seconds(t1 - t0);
        folderTime += Seconds(t2 - t1b);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["loader_frames"] = static_cast<double>(loaderFrames) / n;
    state.counters["folder_frames"] = static_cast<double>(folderFrames) / n;
    state.counters["loader_over_folder"] = loaderTime / folderTime;
    state.counters["loader_cpu_over_folder_cpu"] = loaderCpu / folderCpu;
    // Files written (and synced) by the writer, off the main thread, per opening; the main thread's own waits.
    state.counters["writer_files_per_opening"] = static_cast<double>(written) / n;
    state.counters["main_thread_waits_per_opening"] = static_cast<double>(loaderWaits) / n;
    Wendle::Engine::Page::OnEnter.Unsubscribe(entered);
    BookLoader::Reset();
    Orlind::App::Caching::FirebaseAssetBundleCache::Reset();
    Session::Reset();
    host::cloud::CloudBackend::SetInstance(nullptr);
}
BENCHMARK(BM_OpenCachedTitleToFirstPageAgainstFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
