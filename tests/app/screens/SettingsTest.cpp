// The settings screen's list of stored titles over bundles downloaded from a loopback server: sizes in MB,
// deleting frees the space and the favourite, downloads that start, finish or fail while the list is open,
// and the auto-play switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/network/NetworkListener.hpp"
#include "app/screens/AutoPlayToggle.hpp"
#include "app/screens/BookEntrySettings.hpp"
#include "app/screens/BookEntrySettingsList.hpp"
#include "app/screens/SettingsMenuElementController.hpp"
#include "app/screens/SettingsMenuHeading.hpp"
#include "app/ui/themes/ToggleButton.hpp"
#include "bundles/BundlePacker.hpp"
#include "cloud/FolderBackend.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "files/Files.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "platform/bundles/BundleTestSupport.hpp"
#include "platform/web/ScriptedServer.hpp"
#include "platform/web/WebTestSupport.hpp"
#include "prefs/Prefs.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/Toggle.hpp"
#include "web/Network.hpp"

namespace {

using Orlind::App::Favourites;
using Orlind::App::MakeList;
using Orlind::App::Session;
using Orlind::App::ToggleButton;
using Orlind::App::Backend::ContentDataReference;
using Orlind::App::Backend::TitleData;
using Orlind::App::Backend::TranslationData;
using Orlind::App::Caching::FirebaseAssetBundleCache;
using Orlind::App::Screens::AutoPlayToggle;
using Orlind::App::Screens::BookEntrySettings;
using Orlind::App::Screens::BookEntrySettingsList;
using Orlind::App::Screens::SettingsMenuElementController;
using Orlind::App::Screens::SettingsMenuHeading;
using Orlind::App::Screens::SettingsMenuHeadingExpandable;
using Wendle::Engine::Analytics::AnalyticsEngine;
using TitlePtr = std::shared_ptr<TitleData>;

// Downloads a small packed bundle for several titles into the app's cache, builds settings scenes
// by code and checks what they show as titles are stored, deleted or downloaded. The list reads
// the catalogue from Session and follows the cache from frame to frame, so a test changes the
// cache, steps the runtime and then reads the rows back as text. Session, the preferences, the
// language and the event names recorded here live outside the scenes; the events are cleared
// before each test. Components get their references before Build, which starts them.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
// Takes the place of the analytics engine and keeps just the event names, copied into strings
// because a string_view need not outlive the call.
class Sink : public AnalyticsEngine {
public:
    Sink() { InstallAsInstance(); }
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent&, std::string_view name) override {
        Events().emplace_back(name);
    }
};

class StoredTitles : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        host::RuntimeOptions options;
        options.appDataFolder = appData.Path();
        options.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        rt = std::make_unique<host::Runtime>(options);
        sink = std::make_unique<Sink>();
        backend = host::cloud::FolderBackend::Create(cloud.Path());
        host::cloud::CloudBackend::SetInstance(backend);
        ASSERT_TRUE(backend->StartHttpServer());
        // One small title is packed here, and its bytes serve all downloads below, both from the
        // cloud folder and from the scripted server.
        bundletest::WriteTitle(work, "lantern-walk");
        host::BundlePacker::Pack(work.File("lantern-walk"), work.File("b"));
        bundle = *host::files::ReadAll(work.File("b"));
        cloud.Write("storage/local/bundles/bundle", bundle);
        // Declared sizes of several MB: 150, 50 and 3.5 (served slowly, in four steps).
        big = Title("big-book", "Big Book", 157286400, "gs://local/bundles/bundle");
        // Big and small share one path, yet deleting one must leave the other stored, so a stored
        // bundle belongs to its title and not to its path. The sizes shown come from the declared
        // SizeBytes, whatever the packed bundle weighs: 157286400 / 1048576 = 150 and 52428800 /
        // 1048576 = 50.
        small = Title("small-book", "Small Book", 52428800, "gs://local/bundles/bundle");
        // The last value is the size of one step. For a bundle of 1001 bytes it is 251, giving
        // three full steps and one of 248; without the + 1 it would be 250, and the last byte
        // would need a fifth step.
        scripted.Serve("/slow", {200, bundle, bundle.size() / 4 + 1});
        slow = Title("slow-book", "Slow Book", 3670016, scripted.Url("/slow"));
        Session::SetTitleMetaData(MakeList<TitleData>({big, small, slow}));
    }
    void TearDown() override {
        // The list belongs to the runtime's scene, so the pointer is dropped before the runtime
        // goes. The folders and the scripted server are members and last until after TearDown.
        list = nullptr;
        sink.reset();
        rt.reset();
        backend.reset();
    }
    static TitlePtr Title(const std::string& id, const std::string& name, int64_t bytes, const std::string& path) {
        auto t = std::make_shared<TitleData>();
        t->Id = id;
        t->Authors = {"Ada Berg", "Bo Lund"};
        TranslationData en;
        en.Title = name;
        t->Translations = std::map<std::string, TranslationData>{{"en", en}};
        ContentDataReference r;
        r.Key = "titles/" + id;
        r.path = path;
        r.SizeBytes = bytes;
        t->RuntimeContentMetaData = r;
        return t;
    }
    // Asked for anew at each use. Calls for the same title must lead to the same download, since a
    // test starts it through one call and reads its progress or cancels it through another.
    auto Handler(const TitlePtr& t) { return FirebaseAssetBundleCache::GetAssetBundleHandler(*t); }
    // Steps the runtime until the download is done, so it suits the titles served from the cloud
    // folder; the slow one would wait for Release. An ASSERT that fails here ends this helper
    // alone, and the calling test goes on.
    void Download(const TitlePtr& t) {
        auto task = Handler(t)->DownloadAsync();
        ASSERT_TRUE(webtest::PumpUntil(*rt, [&] { return task.IsDone(); }));
        Handler(t)->UnloadLoadedAssetBundle(); // stored, not open
        ASSERT_TRUE(Handler(t)->ExistsInCache());
    }
    // The list on the settings screen, enabled at once.
    void OpenList() {
        host::SceneBuilder b("Settings");
        b.Add(b.Object("DarkModeController"), "Orlind.App.DarkModeController");
        auto& root = b.Object("StorageList");
        b.Add<host::RectTransform>(root);
        auto& entries = b.Object("Entries", &root);
        auto& container = b.Add<host::RectTransform>(entries);
        auto& info = b.Object("BottomInfo", &root);
        auto& header = b.Object("Header", &info);
        auto& sub = b.Object("Subheader", &info);
        b.Add<host::RectTransform>(header);
        b.Add<host::RectTransform>(sub);
        auto& headerLabel = b.Add<host::RichTextLabel>(header);
        auto& subLabel = b.Add<host::RichTextLabel>(sub);
        // The map fills the component's text fields with term ids, which the list turns into shown
        // texts: app/settings-no-books-header becomes "No stories stored yet".
        list = &b.Add<BookEntrySettingsList>(root, {{"noBooksHeaderText", "app/settings-no-books-header"},
                                                    {"noBooksSubheaderText", "app/settings-no-books-subheader"},
                                                    {"spaceSaveHeaderText", "app/settings-space-saved-header"},
                                                    {"spaceSaveSubheaderText", "app/settings-space-saved-subheader"}});
        list->bookEntryListContainer = host::Ref<host::RectTransform>(&container);
        list->bottomInfoObject = host::Ref<host::SceneObject>(&info);
        list->bottomInfoHeader = host::Ref<host::RichTextLabel>(&headerLabel);
        list->bottomInfoSubheader = host::Ref<host::RichTextLabel>(&subLabel);
        b.Build();
        rt->Step();
    }
    // The entries as "title | authors | size | state", in the container's order.
    std::vector<std::string> Shown() {
        std::vector<std::string> rows;
        for (auto* child : list->bookEntryListContainer->GetObject().Children()) {
            // Left out are children without a BookEntrySettings, children whose object is gone and
            // rows switched off, as the list reuses and drops rows while it is open.
            auto* e = child->GetComponent<BookEntrySettings>();
            if (!e || !host::Ref<host::SceneObject>(child) || !child->ActiveSelf())
                continue;
            const bool done = e->downloadDoneIndicator->ActiveSelf();
            const bool ring = e->downloadProgressIndicator->GetObject().ActiveSelf();
            rows.push_back(e->titleLabel->text + " | " + e->authorLabel->text + " | " + e->storageLabel->text + " | " +
                           (done   ? "downloaded"
                            : ring ? "downloading"
                                   : "not downloaded"));
        }
        return rows;
    }
    // Compares pointers, so t must be the very object given to the session. The result is null
    // when no row is linked to it; apart from the network test the callers use it unchecked, so
    // the title must be listed at that point.
    BookEntrySettings* EntryOf(const TitlePtr& t) {
        for (auto& e : list->Entries())
            if (e && e->LinkedMetadata() == t)
                return e.Get();
        return nullptr;
    }
    // A hidden box may still hold its last text, so being hidden gets a value of its own.
    std::string BottomHeader() {
        return list->bottomInfoObject->ActiveSelf() ? list->bottomInfoHeader->text : std::string("(hidden)");
    }

    host::LogCapture log;
    cloudtest::CloudTestFolder appData, cloud, work;
    webtest::ScriptedServer scripted;
    std::unique_ptr<host::Runtime> rt;
    std::unique_ptr<Sink> sink;
    std::shared_ptr<host::cloud::FolderBackend> backend;
    std::string bundle;
    TitlePtr big, small, slow;
    BookEntrySettingsList* list = nullptr;
};

TEST_F(StoredTitles, NothingStoredShowsTheNoBooksTexts) {
    // The catalogue has three titles, but none is stored or downloading, so none gets a row.
    OpenList();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list->InfoState(), BookEntrySettingsList::BottomInfoState::noBooks);
    EXPECT_EQ(BottomHeader(), "No stories stored yet");
    EXPECT_EQ(list->bottomInfoSubheader->text, "Downloaded stories appear here.");
}

TEST_F(StoredTitles, DeletingFreesTheSpaceTheCacheAndTheFavourite) {
    Download(big);
    Download(small);
    Favourites::SetFavouriteStatus(big, true);
    OpenList();
    // Built on an empty container, the entries stand in reverse catalogue order.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Small Book | Ada Berg • Bo Lund | 50 MB | downloaded",
                                                 "Big Book | Ada Berg • Bo Lund | 150 MB | downloaded"}));
    EXPECT_EQ(BottomHeader(), "(hidden)");

    // The press itself deletes the bundle, clears the favourite and reports the event; the list
    // alone waits for the next frame.
    EntryOf(big)->deleteTitleButton->Press();
    EXPECT_FALSE(Handler(big)->ExistsInCache());
    EXPECT_FALSE(Favourites::IsFavourite(big));
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back(), "TitleDeletedEvent");
    rt->Step(); // the list notices the next frame
    EXPECT_EQ(Shown(), std::vector<std::string>{"Small Book | Ada Berg • Bo Lund | 50 MB | downloaded"});
    // Freed space adds up while the list stays open: 150 MB here, then 150 + 50 = 200 MB. The box
    // appears once something was freed, even with a stored title left.
    EXPECT_EQ(BottomHeader(), "150 MB freed");

    EntryOf(small)->DeleteTitle();
    rt->Step();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(BottomHeader(), "200 MB freed");
    EXPECT_EQ(list->bottomInfoSubheader->text, "The stories can be downloaded again from the library.");

    // Reopened, the count starts again.
    list->GetObject().SetActive(false);
    // With nothing stored and the sum back at 0, the box changes from the freed space to the texts
    // for no books.
    list->GetObject().SetActive(true);
    EXPECT_EQ(list->SavedSpace(), 0);
    EXPECT_EQ(BottomHeader(), "No stories stored yet");
}

TEST_F(StoredTitles, TheListFollowsDownloadsThatStartFinishOrFailWhileItIsOpen) {
    Download(small);
    OpenList();
    ASSERT_EQ(Shown().size(), 1u);

    // The server holds the answer back until Release, so the download is still running when the
    // row is checked. Its 3.5 MB are shown as 3: the fraction is cut, not rounded.
    auto running = Handler(slow)->DownloadAsync();
    rt->Step();
    // Rebuilt: the child at position 0 is reused for the first stored title, the new one is appended.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Small Book | Ada Berg • Bo Lund | 50 MB | downloaded",
                                                 "Slow Book | Ada Berg • Bo Lund | 3 MB | downloading"}))
        << "a download that starts rebuilds the list";
    // Lets one of the four steps through, enough for some progress; the later Release(3) sends the
    // rest.
    scripted.Release();
    ASSERT_TRUE(webtest::PumpUntil(*rt, [&] { return Handler(slow)->DownloadProgress() > 0; }));
    rt->Step();
    EXPECT_GT(EntryOf(slow)->downloadProgressIndicator->FillAmount(), 0.0f);
    scripted.Release(3);
    ASSERT_TRUE(webtest::PumpUntil(*rt, [&] { return running.IsDone(); }));
    rt->Step();
    EXPECT_EQ(Shown()[1], "Slow Book | Ada Berg • Bo Lund | 3 MB | downloaded") << "and one that finishes shows";

    // A download cancelled elsewhere leaves the list without counting as freed space.
    Handler(slow)->UnloadLoadedAssetBundle();
    // Deletes through the cache and not through the row's button, so the space must not count as
    // freed.
    Handler(slow)->DeleteInCache();
    // The steps of the first answer are used up, so the path gets a fresh one. None of its steps
    // is released, which keeps the second download running until it is cancelled.
    scripted.Serve("/slow", {200, bundle, bundle.size() / 4 + 1});
    auto again = Handler(slow)->DownloadAsync();
    rt->Step();
    ASSERT_EQ(Shown().size(), 2u);
    Handler(slow)->CancelDownload();
    rt->Step();
    rt->Step();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Small Book | Ada Berg • Bo Lund | 50 MB | downloaded"});
    EXPECT_EQ(list->SavedSpace(), 0);
    EXPECT_EQ(BottomHeader(), "(hidden)");
}

TEST_F(StoredTitles, ADownloadWithoutNetworkShowsTheErrorUntilTheConnectionReturns) {
    // The title is not stored: its running download alone gives it a row when the list opens.
    auto running = Handler(slow)->DownloadAsync();
    OpenList();
    auto* entry = EntryOf(slow);
    ASSERT_NE(entry, nullptr);
    // Sets the state by hand, with false for the network, so the error takes the place of the
    // progress ring. The event raised below then plays the part of the returning connection.
    entry->SetDownloadState(BookEntrySettings::DownloadState::Downloading, false);
    EXPECT_TRUE(entry->networkErrorIndicator->ActiveSelf());
    EXPECT_FALSE(entry->downloadProgressIndicator->GetObject().ActiveSelf());
    Orlind::App::NetworkListener::NetworkConnectionAvalible().Raise(true);
    EXPECT_FALSE(entry->networkErrorIndicator->ActiveSelf());
    EXPECT_TRUE(entry->downloadProgressIndicator->GetObject().ActiveSelf());
    EXPECT_TRUE(entry->downloadNotDoneIndicator->ActiveSelf());
    // No step was released, so without this the download would still be running at teardown.
    Handler(slow)->CancelDownload();
}

TEST_F(StoredTitles, TheAutoPlaySwitchStoresTheChoiceAndOutlivesItsScene) {
    AutoPlayToggle::EnableAutoPlayToggle(); // no switch yet: only stored
    EXPECT_EQ(host::Prefs::GetInt("AutoPlay"), 1);
    {
        host::SceneBuilder b("Switch");
        auto& o = b.Object("AutoPlaySwitch");
        // The scene starts with Off shown, the opposite of the stored 1, so the checks after Build
        // show that the switch set both objects itself.
        auto& on = b.Object("On", &o, false);
        auto& off = b.Object("Off", &o);
        auto& onButton = b.Add<host::Button>(on);
        b.Add<host::Button>(off);
        auto& toggle = b.Add<ToggleButton>(o);
        toggle.OnButton = host::Ref<host::SceneObject>(&on);
        toggle.OffButton = host::Ref<host::SceneObject>(&off);
        b.Add<AutoPlayToggle>(o);
        b.Build();
        EXPECT_TRUE(on.ActiveSelf()) << "the stored choice is shown when the switch is created";
        EXPECT_FALSE(off.ActiveSelf());
        onButton.Press();
        EXPECT_EQ(host::Prefs::GetInt("AutoPlay"), 0);
        EXPECT_TRUE(off.ActiveSelf());
        EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Autoplay disabled"));
        host::Destroy(&o);
        // A frame passes so that the destroyed switch is gone before the next call.
        rt->Step();
    }
    // The in-title overlay or the secret menu call after the switch is gone: stored, nothing touched.
    AutoPlayToggle::EnableAutoPlayToggle();
    EXPECT_EQ(host::Prefs::GetInt("AutoPlay"), 1);
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Autoplay enabled"));
    // Removes the stored choice, which would otherwise stay in the preferences after the test.
    host::Prefs::DeleteKey("AutoPlay");
}

// A row with a fold-out body: its heading follows the interface language, the toggle opens and shuts it.
TEST_F(StoredTitles, RowsShowTheirTranslatedTextsAndFoldTheirBodyOpenAndShut) {
    host::SceneBuilder b("Row");
    auto& row = b.Object("Storage");
    auto& headingObject = b.Object("Heading", &row);
    auto& text = b.Add<host::RichTextLabel>(b.Object("HeadingText", &headingObject));
    auto& description = b.Add<host::RichTextLabel>(b.Object("Description", &headingObject));
    auto& heading = b.Add<SettingsMenuHeading>(headingObject);
    heading.headingTextField = host::Ref<host::RichTextLabel>(&text);
    heading.descriptionTextField = host::Ref<host::RichTextLabel>(&description);
    auto& toggle = b.Add<host::Toggle>(headingObject);
    auto& arrow = b.Add<host::RectTransform>(b.Object("Arrow", &headingObject));
    auto& fold = b.Add<SettingsMenuHeadingExpandable>(headingObject);
    fold.toggleButton = host::Ref<host::Toggle>(&toggle);
    fold.expandedIndicator = host::Ref<host::RectTransform>(&arrow);
    auto& body = b.Object("Body", &row);
    // The two term ids become the texts of the heading. A tap runs from the toggle through the
    // fold to this controller, which shows or hides the body.
    auto& controller = b.Add<SettingsMenuElementController>(
        row, {{"headerText", "app/settings-storage"}, {"descriptionText", "app/settings-delete"}});
    controller.menuHeading = host::Ref<SettingsMenuHeading>(&heading);
    controller.settingsToggle = host::Ref<SettingsMenuHeadingExpandable>(&fold);
    controller.toggleContent = host::Ref<host::SceneObject>(&body);
    b.Build();

    EXPECT_EQ(text.text, "Stories on this device");
    EXPECT_EQ(description.text, "Delete");
    EXPECT_FALSE(body.ActiveSelf()) << "shut at first";
    // A half turn can read as 180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::abs(arrow.GetObject().LocalEulerAngles().z), 180, 1e-3);
    toggle.SetIsOn(true);
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_NEAR(arrow.GetObject().LocalEulerAngles().z, 0, 1e-3);
    // Shut from code instead of by a tap. If the toggle stayed on, the next tap would switch it
    // off while the body is already shut.
    fold.ExpandMenu(false);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_FALSE(toggle.IsOn()) << "the toggle follows, so the next tap opens it again";
    toggle.SetIsOn(true);
    EXPECT_TRUE(body.ActiveSelf());

    // The texts must change within this call: no frame is run and the row is not built again.
    host::Localization::SetCurrentLanguageCode("de");
    EXPECT_EQ(text.text, "Geschichten auf diesem Gerät");
    EXPECT_EQ(description.text, "Löschen");
    host::Localization::SetCurrentLanguageCode("en");
}

} // namespace
