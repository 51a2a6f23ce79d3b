// A full catalogue load of 2,000 titles from the local back end (a generated cloud folder), and the share
// of it spent converting documents into records.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/FlagData.hpp"
#include "app/catalogue/records/OrlindFirebaseExtensions.hpp"
#include "app/catalogue/records/TitleContentMetaData.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/catalogue/records/TopBannerMetadata.hpp"
#include "cloud/FolderBackend.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace Orlind::App;
using Orlind::App::FirebaseIntegration::OrlindFirebaseExtensions;

// The category rows in Fixture name 20 times 100 ids, title-0 to title-1999, so a smaller count
// here would leave rows pointing at titles that have no document.
constexpr int kTitles = 2000;

// Describes a stored file without creating it: the fixture writes only JSON documents, so path and
// size are plain data for the converters.
Json Reference(const std::string& key, const std::string& path) {
    return {{"key", key},
            {"path", "gs://bench/" + path},
            {"sizeBytes", 1024},
            {"timestamp", {{"$timestamp", "2024-02-01T10:00:00Z"}}}};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// anything reads it back.
void Write(const fs::path& file, const Json& json) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(2);
}

// A cloud folder with kTitles titles (three translations and two screenshots each), their bundle metadata,
// 20 rows of 100 titles, 5 banners and 30 flags.
class Fixture {
public:
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "orlind-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        // mkdtemp has replaced the X's inside the string itself, so pattern now holds the real
        // folder's path.
        root = pattern;
        // A document is a .json file and its subcollections sit in a folder of the same name
        // beside it: prod.json next to prod/. The benchmark later reads the same place as
        // "environments/prod/titles" and its siblings.
        fs::path env = root / "documents/environments/prod";
        Write(root / "documents/environments/prod.json", Json::object());
        Write(root / "remoteconfig.json", {{"parameters", Json::object()}});
        for (int i = 0; i < kTitles; ++i) {
            std::string id = "title-" + std::to_string(i);
            Json translations = Json::object();
            for (const char* language : {"en", "de", "da"})
                translations[language] = {{"title", "Title " + std::to_string(i) + " " + language},
                                          {"description", "A story about the number " + std::to_string(i) + "."},
                                          {"publishers", "Bench Press"},
                                          {"hasNarration", true},
                                          {"cover", Reference(id + "-cover-" + language, id + "/cover.png")}};
            Write(env / "titles" / (id + ".json"),
                  {{"titleType", "animated"},
                   {"version", 3},
                   {"engineVersion", "1.30"},
                   {"orlindRelease", {{"$timestamp", "2024-05-15T00:00:00Z"}}},
                   {"authors", {"A. Author"}},
                   {"tags", {"bench", "story"}},
                   {"originCountryIds", {"se"}},
                   {"screenshotReferences",
                    {Reference(id + "-s1", id + "/s1.png"), Reference(id + "-s2", id + "/s2.png")}},
                   {"translations", translations}});
            // Stored under the same id as the title, which is what pairs a title with its bundle
            // metadata.
            Write(env / "assetbundles" / (id + ".json"), {{"type", "assetbundleSingle"},
                                                          {"platform",
                                                           {{"android", Reference(id + "-android", id + "/android/1")},
                                                            {"ios", Reference(id + "-ios", id + "/ios/1")}}}});
        }
        for (int row = 0; row < 20; ++row) {
            Json ids = Json::array();
            // Row 3 lists title-300 to title-399; the rows don't overlap, so each title belongs to
            // exactly one.
            for (int i = 0; i < 100; ++i)
                ids.push_back("title-" + std::to_string(row * 100 + i));
            Write(env / "categories" / ("row-" + std::to_string(row) + ".json"),
                  {{"sortIndex", row}, {"titlesById", ids}});
        }
        for (int i = 0; i < 5; ++i)
            Write(
                env / "topbanners" / ("banner-" + std::to_string(i) + ".json"),
                {{"platform", {{"android", Reference("banner-" + std::to_string(i), "banner/" + std::to_string(i))}}}});
        for (int i = 0; i < 30; ++i)
            Write(env / "flags" / ("c" + std::to_string(i) + ".json"),
                  {{"ImageTexture", Reference("flag-" + std::to_string(i), "flags/" + std::to_string(i) + ".png")}});
    }
    ~Fixture() {
        // The error_code form reports a failed removal through ec instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

// Built on the first call and shared by later ones, then removed at normal process exit. The
// benchmark makes that first call during its setup, so writing the thousands of files stays out of
// the timed loop.
const Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void LoadOnce(host::Runtime& rt, benchmark::State& state) {
    // Without the reset, a later iteration would start from the session that the one before it had
    // filled, and not measure a full load.
    Session::Reset();
    auto load = Session::LoadFirebaseData();
    // The load advances while the runtime steps. StepUntil returning false means the limit was
    // reached first; the size is looked at only after a finished load, and a count other than
    // kTitles fails the run too.
    if (!rt.StepUntil([&] { return load.IsDone(); }, 1000) || Session::TitleMetaData()->size() != kTitles)
        state.SkipWithError("the catalogue did not load");
}

// The conversions the loader makes of the read documents.
void ConvertAll(const std::vector<host::cloud::QuerySnapshot>& snapshots) {
    // The indices follow the order of the collection names in the benchmark below. Reordering
    // either side alone would convert documents into the wrong record type. DoNotOptimize keeps
    // the compiler from dropping results that nobody reads.
    benchmark::DoNotOptimize(OrlindFirebaseExtensions::GetTyped<Backend::TitleData>(snapshots[0]));
    benchmark::DoNotOptimize(OrlindFirebaseExtensions::GetTyped<Backend::TitleContentMetaData>(snapshots[1]));
    benchmark::DoNotOptimize(OrlindFirebaseExtensions::GetTyped<Backend::CollectionPageCategory>(snapshots[2]));
    benchmark::DoNotOptimize(OrlindFirebaseExtensions::GetTyped<Backend::TopBannerMetadata>(snapshots[3]));
    benchmark::DoNotOptimize(OrlindFirebaseExtensions::GetTyped<Backend::FlagData>(snapshots[4]));
}

void BM_CatalogueLoad2000Titles(benchmark::State& state) {
    host::LogCapture quiet;
    host::Runtime rt;
    // A fixed time, later than the release stamp written into the titles, so the load doesn't
    // depend on the day it is run.
    host::Clock::SetNow(host::DateTime(2024, 6, 1, 12, 0, 0, host::DateTimeKind::Utc));
    auto backend = host::cloud::FolderBackend::Create(TheFixture().root.string());
    // Must be in place before the first LoadOnce. The local pointer is kept because the snapshots
    // below are read from the same back end directly.
    host::cloud::CloudBackend::SetInstance(backend);

    using clock = std::chrono::steady_clock;
    clock::duration loading{};
    for (auto _ : state) {
        auto start = clock::now();
        LoadOnce(rt, state);
        // Sums whole LoadOnce calls, the session reset included, as the denominator of the
        // conversion share.
        loading += clock::now() - start;
    }

    // The same documents, read once, converted as often as the catalogue was loaded.
    std::vector<host::cloud::QuerySnapshot> snapshots;
    // This order fixes the snapshot indices that ConvertAll uses.
    for (const char* collection : {"titles", "assetbundles", "categories", "topbanners", "flags"}) {
        auto read =
            backend->GetSnapshotAsync(host::cloud::CollectionReference(std::string("environments/prod/") + collection),
                                      host::cloud::Source::Default);
        // The read completes through stepping, so Result is taken only afterwards. These reads
        // fall outside both timed spans.
        rt.StepUntil([&] { return read.IsDone(); });
        snapshots.push_back(read.Result());
    }
    auto start = clock::now();
    // After the loop, iterations() is the number of loads made, so both totals cover equally many
    // rounds: ten loads in 2 s and ten conversions in 0.5 s give a share of 0.25.
    for (int64_t i = 0; i < state.iterations(); ++i)
        ConvertAll(snapshots);
    clock::duration converting = clock::now() - start;

    // Reads what the last load left in the session, so it has to come before the reset below.
    state.counters["titles"] = static_cast<double>(Session::TitleMetaData()->size());
    state.counters["conversion_share"] =
        std::chrono::duration<double>(converting).count() / std::chrono::duration<double>(loading).count();
    // Session and back end are process-wide, so both are cleared here; otherwise they would carry
    // over into whatever runs next in this process.
    Session::Reset();
    host::cloud::CloudBackend::SetInstance(nullptr);
}
BENCHMARK(BM_CatalogueLoad2000Titles)->Unit(benchmark::kMillisecond);

} // namespace
