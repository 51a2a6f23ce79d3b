// Cover buttons and the column layout over the packaged templates, with pictures served by a local back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "../../content/CacheFixture.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/covers/ColumnLayout.hpp"
#include "app/ui/covers/CoverButton.hpp"
#include "app/ui/covers/CoverImage.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/pooling/PoolManager.hpp"
#include "app/ui/pooling/PoolTemplate.hpp"
#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "scenes/SceneFile.hpp"
#include "textures/Texture2D.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace {

using namespace cachetest;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using Orlind::App::Covers::ColumnLayout;
using Orlind::App::Covers::CoverButton;
using Orlind::App::Covers::CoverImage;
using Orlind::App::Pooling::TemplateResources;
using TitlePtr = std::shared_ptr<TitleData>;

// Runs cover buttons, the large cover and the column layout against real templates and a local
// HTTP back end. Title stores a generated picture and makes a record that refers to it; the
// component under test downloads it, and Finish drives the returned task to its end. Covers and
// columns come from shared pools, so several tests count the items in use to see that cancelled or
// cleared work gives them back. Work started but not yet finished is used on purpose, to put a
// Clear or a newer call between a request and its picture.
class Covers : public CacheFixture {
protected:
    void SetUp() override {
        host::Device::SetScreen(720, 1280);
        // 720 by 1280 pixels at 320 dpi is 2.25 by 4 inches, a diagonal of about 4.6. That selects
        // the phone cover pool and two columns in portrait.
        host::Device::SetDpi(320); // a phone: under 6 inches
        host::RuntimeOptions options;
        options.appDataFolder = appData.Path();
        options.appResourcesFolder = std::string(ORLIND_SOURCE_DIR) + "/app/resources";
        rt = std::make_unique<host::Runtime>(options);
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        // The records made by Title carry addresses on this server, so it has to run before a test
        // loads a cover.
        ASSERT_TRUE(backend->StartHttpServer());
        host::SceneBuilder builder("Main");
        auto& parent = builder.Object("Columns");
        // The width of 420 is the base of the column arithmetic in the tests; the height of 0
        // plays no part in it.
        columns = &builder.Add<host::RectTransform>(parent, {{"sizeDelta", {420, 0}}});
        builder.Build();
    }

    // A title whose cover is a picture of that size (none: a title without a cover).
    TitlePtr Title(const std::string& id, int w, int h) {
        auto t = std::make_shared<TitleData>();
        t->Id = id;
        TranslationData en;
        en.Title = id;
        // With a width of 0 nothing is stored and CoverAsset keeps its default, which is how a
        // test gets a title without a cover.
        if (w > 0) {
            // One flat colour is enough, since the tests look at the picture's size and at whether
            // it arrived, not at its pixels.
            Store("covers/" + id + ".png", webtest::Png(w, h, [](int, int) { return 0x804020ffu; }));
            en.CoverAsset = Reference("covers/" + id, Http("covers/" + id + ".png"));
        }
        t->Translations = std::map<std::string, TranslationData>{{"en", en}};
        return t;
    }
    // Each call makes another layout object over the same column parent, which lets a test set up
    // two layouts that compete for one pool. The parent and spacing are filled in after the
    // component is added, so they must be in place before Populate or GenerateLayout is called.
    ColumnLayout& Layout() {
        auto& o = host::World::Current().CreateObject("Collection");
        auto& layout = o.AddComponent<ColumnLayout>();
        layout.columnParent = host::Ref<host::RectTransform>(columns);
        layout.spacing = 20;
        return layout;
    }
    // A pool that has not been made yet counts as no covers in use. Only the phone pool is asked,
    // so the number is meaningful just for the phone screen chosen in SetUp.
    int CoversHandedOut() {
        auto* pool = PoolManager::Instance().FindPool("CoverViewPhone");
        return pool ? pool->CountUsedItems() : 0;
    }

    host::RectTransform* columns = nullptr;
};

TEST_F(Covers, EveryPackagedTemplateLoadsWithItsComponent) {
    for (const char* name :
         {"CoverViewPhone", "CoverViewTablet", "TitleCollectionColumnView", "PageDot", "TopBannerSlide"}) {
        auto t = TemplateResources::Load(name);
        ASSERT_TRUE(t) << name;
        auto* o = t->Instantiate(*host::World::Current().ActiveScene());
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->Name(), name);
    }
    // Checked once after the whole loop: a template may load and still log a complaint about its
    // contents, and that fails here too.
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u);
}

TEST_F(Covers, APopulatedLayoutPlacesCoversInBalancedColumnsAndReportsTheTallest) {
    auto& layout = Layout();
    std::vector<float> reported;
    // Registered before Populate so that the report made at its end is not missed.
    layout.AddChangeListener([&](float h) { reported.push_back(h); });
    // Column width (420 - 20) / 2 = 200: heights 300, 200, 200, 200, and one title without a cover.
    auto task = layout.Populate(
        {Title("tall", 200, 300), Title("a", 100, 100), Title("none", 0, 0), Title("b", 300, 300), Title("c", 50, 50)});
    ASSERT_TRUE(Finish(task));
    task.Result();
    ASSERT_EQ(layout.Columns().size(), 2u);
    ASSERT_EQ(layout.CoverButtons().size(), 4u); // the one without a picture was handed back
    EXPECT_EQ(CoversHandedOut(), 4);
    std::vector<std::string> ids;
    std::vector<int> column;
    for (auto& ref : layout.CoverButtons()) {
        ids.push_back(ref->titleData()->Id);
        EXPECT_NEAR(ref->rectTransform()->Size().x, 200, 1e-3);
        auto* holder = ref->GetObject().Parent();
        // A cover's parent is the content parent of its column. Anything outside the first column
        // is taken as column 1, which is sound because exactly two columns were asserted above.
        column.push_back(holder == &layout.Columns()[0]->contentParent->GetObject() ? 0 : 1);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"tall", "a", "b", "c"}));
    // "tall" fills column 0 to 300 and "a" column 1 to 200. "b" goes to the lower column 1, making
    // 400, and "c" to column 0, making 500.
    EXPECT_EQ(column, (std::vector<int>{0, 1, 1, 0}));
    // One report for the whole list, not one for each cover that arrives.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 500 + 24, 1e-3); // two covers and the column's spacing between them

    // Clear returns the covers to their pool and drops the columns too, so the next GenerateLayout
    // starts from nothing.
    layout.Clear();
    EXPECT_EQ(CoversHandedOut(), 0);
    EXPECT_TRUE(layout.Columns().empty());

    // Turned to landscape: the columns are made again, three of them.
    Orlind::App::Orientation::DeviceOrientationManager::SetAllowedOrientations(host::ScreenOrientation::LandscapeLeft);
    layout.GenerateLayout();
    EXPECT_EQ(layout.Columns().size(), 3u);
    // Three columns leave (420 - 2 * 20) / 3 = 126.67 each, so the third starts at 2 * 146.67 =
    // 293.33.
    EXPECT_NEAR(layout.Columns()[2]->GetObject().LocalPosition().x, 2 * (380.0f / 3 + 20), 1e-3);
}

// The offline library and the search each have a column layout over the same template: the second finds the pool
// in place, the pool's own warning is the one logged, and both take their columns from it.
TEST_F(Covers, ASecondLayoutSharesTheColumnPoolAndOnlyThePoolWarns) {
    // Starts the log empty, so the counts below belong to the two layouts alone.
    log.Clear();
    auto& offline = Layout();
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u) << log.Dump();
    auto& search = Layout();
    ASSERT_EQ(log.Count(host::LogLevel::Warning), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "[PoolManager] Pool for prefab \"TitleCollectionColumnView\" already exist!"));
    auto* pool = PoolManager::Instance().FindPool("TitleCollectionColumnView");
    ASSERT_NE(pool, nullptr);
    // The second layout must not add a batch of its own: the pool still holds the three columns it
    // was made with.
    EXPECT_EQ(pool->Count(), 3);
    offline.GenerateLayout();
    search.GenerateLayout();
    // In portrait on a phone each layout takes two columns. The four in use are one more than the
    // pool held at first, so it also has to grow without logging an error.
    EXPECT_EQ(offline.Columns().size() + search.Columns().size(), 4u);
    EXPECT_EQ(pool->CountUsedItems(), 4);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << log.Dump();
}

// The second Populate starts while the first still waits for its pictures. Both tasks are finished
// before anything is checked, because the older one has to run to its end to hand back the covers
// it took. What remains is the newer list: one cover in use and one report.
TEST_F(Covers, ASupersededPopulateHandsItsCoversBackAndReportsNothing) {
    auto& layout = Layout();
    int reports = 0;
    layout.AddChangeListener([&](float) { ++reports; });
    auto first = layout.Populate({Title("old1", 100, 150), Title("old2", 100, 150)});
    auto second = layout.Populate({Title("new", 100, 100)});
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    ASSERT_EQ(layout.CoverButtons().size(), 1u);
    EXPECT_EQ(layout.CoverButtons()[0]->titleData()->Id, "new");
    EXPECT_EQ(CoversHandedOut(), 1);
    EXPECT_EQ(reports, 1);

    auto cleared = layout.Populate({Title("gone", 100, 100)});
    // Clear supersedes a running Populate just as a newer call does: its cover goes back to the
    // pool and the listener is not called again.
    layout.Clear();
    ASSERT_TRUE(Finish(cleared));
    EXPECT_EQ(CoversHandedOut(), 0);
    EXPECT_EQ(reports, 1);
}

// A pooled cover can be cleared and used again while a download for its earlier title is still
// under way. The steps check that such a picture is not put into the cleared cover, that the same
// cover then works for a new title, and that a title without a picture removes the one before it.
TEST_F(Covers, ALatePictureInARecycledCoverIsDropped) {
    auto& o = host::World::Current().CreateObject("Cover");
    o.AddComponent<host::RectTransform>();
    auto& picture = host::World::Current().CreateObject("Picture");
    picture.SetParent(&o);
    auto& image = picture.AddComponent<host::RawImage>();
    auto& cover = o.AddComponent<CoverButton>();
    cover.CoverImage = host::Ref<host::RawImage>(&image);

    auto old = cover.Initialize(Title("old", 300, 400), true);
    cover.Clear(); // handed back to the pool while its picture loads
    ASSERT_TRUE(Finish(old));
    EXPECT_EQ(image.GetTexture(), nullptr);
    EXPECT_FALSE(o.ActiveSelf());

    // Clear left the object inactive, so it is activated before the next use, as when it is taken
    // from a pool.
    o.SetActive(true);
    auto current = cover.Initialize(Title("new", 300, 400), true);
    ASSERT_TRUE(Finish(current));
    ASSERT_NE(image.GetTexture(), nullptr);
    EXPECT_TRUE(o.ActiveSelf());
    // A padding of 0.1 on both sides leaves 200 * 0.8 = 180 of width, and the 300 by 400 picture
    // gives a height of 180 * 400 / 300 = 240. The given height of 0 is ignored.
    cover.SetSize({200, 0}, true, 0.1f);
    EXPECT_NEAR(cover.rectTransform()->Size().x, 180, 1e-3);
    EXPECT_NEAR(cover.rectTransform()->Size().y, 240, 1e-3);

    // The cover still holds the picture of "new" here, so an empty texture afterwards shows that
    // it was removed.
    auto none = cover.Initialize(Title("nocover", 0, 0), true);
    ASSERT_TRUE(Finish(none));
    EXPECT_EQ(image.GetTexture(), nullptr); // no cover: no picture, and hidden
    EXPECT_FALSE(o.ActiveSelf());
}

// Follows one large cover through a first download, a second one, a reload and three overlapping
// requests. The pictures have the ratios 0.75, 2 and 1, so the fitter's ratio tells which of them
// was applied last.
TEST_F(Covers, TheLargeCoverClearsFirstOnlyForAPictureNeverCachedAndCarriesItsTitleOnAClick) {
    auto& o = host::World::Current().CreateObject("Details cover");
    o.AddComponent<host::RectTransform>();
    auto& image = o.AddComponent<host::RawImage>();
    auto& fitter = o.AddComponent<host::AspectRatioFitter>();
    auto& button = o.AddComponent<host::Button>();
    auto& soon = host::World::Current().CreateObject("Coming soon");
    auto& cover = o.AddComponent<CoverImage>();
    cover.previewImage = host::Ref<host::RawImage>(&image);
    cover.previewImageAspectRatioFitter = host::Ref<host::AspectRatioFitter>(&fitter);
    cover.button = host::Ref<host::Button>(&button);
    cover.ComingSoonGroup = host::Ref<host::SceneObject>(&soon);
    o.SetActive(false);
    o.SetActive(true); // enabled with its fields set

    auto first = Title("first", 300, 400);
    int loaded = 0;
    // The callback counts completed loads and is expected once, after the picture is in place.
    auto task = cover.DefineFromMetadata(first, [&] { ++loaded; });
    EXPECT_FALSE(soon.ActiveSelf());
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(image.GetTexture(), nullptr);
    EXPECT_EQ(image.GetColor().a, 1);
    EXPECT_FLOAT_EQ(fitter.AspectRatio(), 0.75f);

    // Never cached: transparent during the download. Cached: the old picture stays until the new one is there.
    auto second = cover.DefineFromMetadata(Title("second", 400, 200));
    // Read before Finish, while the download is pending: the picture of "first" must not be seen
    // under the new title.
    EXPECT_EQ(image.GetColor().a, 0);
    ASSERT_TRUE(Finish(second));
    EXPECT_FLOAT_EQ(fitter.AspectRatio(), 2);
    // Drops the textures held in memory, yet "first" still counts as cached because it was
    // downloaded before. The image therefore stays opaque while it loads again.
    TextureCache::UnloadAllTextures();
    auto again = cover.DefineFromMetadata(first);
    EXPECT_EQ(image.GetColor().a, 1);
    // A newer call wins over a slower earlier one.
    auto late = cover.DefineFromMetadata(Title("late", 100, 100));
    auto last = cover.DefineFromMetadata(first);
    // All three requests are run to their end in the order they were made. "late" is square and
    // would leave a ratio of 1 if its result were applied after that of "last".
    ASSERT_TRUE(Finish(again));
    ASSERT_TRUE(Finish(late));
    ASSERT_TRUE(Finish(last));
    EXPECT_FLOAT_EQ(fitter.AspectRatio(), 0.75f);

    std::vector<std::string> clicked;
    cover.onCoverClicked.Subscribe([&](const TitlePtr& t) { clicked.push_back(t->Id); });
    // The click carries the title of the newest request, not the one whose download happened to
    // end last.
    button.Press();
    EXPECT_EQ(clicked, std::vector<std::string>{"first"});
}

TEST_F(Covers, TheFavouriteToggleIsOfferedOnlineForReleasedTitlesAndFollowsItsOwnRecord) {
    using Orlind::App::Favourites;
    using Orlind::App::Session;
    // The clock is fixed so that the release dates below stay in the past or the future whenever
    // the test runs: "released" is nine days old and "tomorrow" is 24 hours away.
    host::Clock::SetNow(host::DateTime(2026, 5, 10, 12, 0, 0, host::DateTimeKind::Utc));
    struct Made {
        CoverButton* cover;
        host::SceneObject *shape, *on, *off;
    };
    // Makes a complete cover by hand and waits for its Initialize, so the toggle has its first
    // state when make returns. The two graphics are children of the shape, but the checks read
    // each object's own active flag, which a hidden parent does not change.
    auto make = [&](const TitlePtr& title) {
        auto& o = host::World::Current().CreateObject("Cover " + title->Id);
        o.AddComponent<host::RectTransform>();
        auto& picture = host::World::Current().CreateObject("Picture", nullptr, &o);
        auto& image = picture.AddComponent<host::RawImage>();
        auto& shape = host::World::Current().CreateObject("Shape", nullptr, &o);
        auto& vector = shape.AddComponent<host::VectorImage>();
        auto& on = host::World::Current().CreateObject("On", nullptr, &shape);
        auto& off = host::World::Current().CreateObject("Off", nullptr, &shape);
        auto& cover = o.AddComponent<CoverButton>();
        cover.CoverImage = host::Ref<host::RawImage>(&image);
        cover.favouritesCoverShape = host::Ref<host::VectorImage>(&vector);
        cover.favouritedToggledOnGraphic = host::Ref<host::SceneObject>(&on);
        cover.favouritedToggledOffGraphic = host::Ref<host::SceneObject>(&off);
        // The references are set before this call, since Initialize sets the state of the shape
        // and its graphics.
        auto task = cover.Initialize(title, true);
        EXPECT_TRUE(Finish(task));
        return Made{&cover, &shape, &on, &off};
    };
    auto released = Title("released", 300, 400);
    released->OrlindRelease = host::DateTime(2026, 5, 1, 0, 0, 0, host::DateTimeKind::Utc);
    auto other = Title("other", 300, 400);
    other->OrlindRelease = released->OrlindRelease;
    auto tomorrow = Title("tomorrow", 300, 400);
    tomorrow->OrlindRelease = host::DateTime(2026, 5, 11, 12, 0, 0, host::DateTimeKind::Utc);

    host::Device::SetInternetReachability(host::NetworkReachability::NotReachable);
    // The session takes up a change of reachability when CheckInternet runs, so the call follows
    // each change and comes before the covers that depend on it.
    Session::CheckInternet();
    auto offline = make(released);
    EXPECT_FALSE(offline.shape->ActiveSelf());

    host::Device::SetInternetReachability(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    Session::CheckInternet();
    // The same record as the offline cover, so the connection is the only difference between a
    // hidden and a visible toggle.
    auto a = make(released);
    auto b = make(other);
    auto announced = make(tomorrow);
    EXPECT_TRUE(a.shape->ActiveSelf());
    EXPECT_FALSE(announced.shape->ActiveSelf());
    EXPECT_FALSE(a.on->ActiveSelf());
    EXPECT_TRUE(a.off->ActiveSelf());

    // The covers are not initialized again: they have to hear of the change themselves and swap
    // their two graphics.
    Favourites::SetFavouriteStatus(released, true);
    EXPECT_TRUE(a.on->ActiveSelf());
    EXPECT_FALSE(a.off->ActiveSelf());
    EXPECT_FALSE(b.on->ActiveSelf()); // another title's change leaves it alone
    // A copy of the record with the same id is another record.
    auto copy = std::make_shared<TitleData>(*other);
    // "b" was made with the record "other". The copy has an equal id but is a different object, so
    // its change must not reach "b": records are matched by identity and not by id.
    Favourites::SetFavouriteStatus(copy, true);
    EXPECT_FALSE(b.on->ActiveSelf());
}

} // namespace
