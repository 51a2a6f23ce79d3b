/*
 * Builds a small book as JSON scene files in a temporary folder, runs a host runtime over it, and
 * answers questions about which scenes and pages are loaded and showing. A test writes the book
 * first and then opens it, which starts a runtime if none is running and steps until the scenes
 * have settled. Probes, the analytics sink and the page-entry subscription all append to one
 * shared journal, so a test can check the order of events across them. The state queries read the
 * live manager and scenes, so they need an opened book.
 */
#include "BookFixture.hpp"

#include <fstream>
#include <unistd.h>

#include "animation/AnimationAssets.hpp"
#include "audio/AudioAssets.hpp"
#include "engine/analytics/AbstractPageEvent.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageHooks.hpp"
#include "engine/pages/PageUtility.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneManager.hpp"

namespace PagesTest {

// The registered strings are the "type" values that WriteBook puts into the scene files; both must
// change together.
HOST_REGISTER_COMPONENT(PageListenerProbe, "Test.PageListenerProbe");
HOST_REGISTER_COMPONENT(HintSchedulerProbe, "Test.HintSchedulerProbe");

// Chain(3) gives P1 reaching P2, P2 reaching P1 and P3, and P3 reaching P2. Chain(1) gives one
// page that reaches nothing, and Chain(0) an empty book.
std::vector<PageSpec> Chain(int pages) {
    std::vector<PageSpec> book;
    for (int i = 1; i <= pages; ++i) {
        PageSpec page{"P" + std::to_string(i), {}, i == 1};
        if (i > 1)
            page.reachable.push_back("P" + std::to_string(i - 1));
        if (i < pages)
            page.reachable.push_back("P" + std::to_string(i + 1));
        book.push_back(page);
    }
    return book;
}

using Wendle::Engine::MultipageManager;
using Wendle::Engine::Page;

// One list for the whole process, created on first use. It outlives each test, so the fixture's
// constructor clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void JournalSink::RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                                        std::string_view eventName) {
    std::string line(eventName);
    // Only page events carry a number; any other event is written as its bare name.
    if (auto* page = dynamic_cast<const Wendle::Engine::Analytics::AbstractPageEvent*>(&event))
        line += " " + std::to_string(page->PageNumber);
    Journal().push_back(line);
}

namespace {
void WriteScene(const std::filesystem::path& file, const host::Json& doc) {
    std::ofstream out(file);
    out << doc.dump(2);
}
} // namespace

// Process id, suite and test name keep tests running in parallel out of each other's folders.
// Removing the folder first drops files left by an earlier process that had the same id.
BookFixture::BookFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() / ("orlind-pages-" + std::to_string(::getpid()) + "-" +
                                                        std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Journal().clear();
}

// The runtime goes before the folder its scene sources point at. The error_code overload reports a
// failed removal through ec rather than by an exception, which must not leave a destructor.
BookFixture::~BookFixture() {
    StopRuntime();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// Ids only need to be distinct within one scene file, so every page reuses 1 to 5. The Page
// component's contentRoot refers to object 3, "Root", and the probe hangs below it, so it shares
// the active state of the page's content.
void BookFixture::WriteBook(const std::vector<PageSpec>& pages, bool hintScheduler) {
    host::Json wrappers = host::Json::array();
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageSpec& p = pages[i];
        // The position in the list is the index, counted from 0, and the Page component gets the
        // same value: "P2" of a chain has index 1 in both places.
        wrappers.push_back({{"index", i}, {"isFirst", p.isFirst}, {"name", p.name}, {"reachablePages", p.reachable}});
        host::Json pageComponents = host::Json::array();
        // Without a Page the object stays, with no components, and the book still lists the scene.
        if (p.withPage)
            pageComponents.push_back({{"id", 2},
                                      {"type", "Wendle.Engine.Page"},
                                      {"fields",
                                       {{"contentRoot", {{"ref", 3}}},
                                        {"isFirstScene", p.isFirst},
                                        {"blockSwiping", p.blockSwiping},
                                        {"blockZooming", p.blockZooming},
                                        {"index", i}}}});
        host::Json objects = host::Json::array();
        objects.push_back({{"id", 1}, {"name", "Page"}, {"parent", nullptr}, {"components", pageComponents}});
        objects.push_back({{"id", 3}, {"name", "Root"}, {"parent", 1}, {"components", host::Json::array()}});
        objects.push_back(
            {{"id", 4},
             {"name", "Probe"},
             {"parent", 3},
             {"components", {{{"id", 5}, {"type", "Test.PageListenerProbe"}, {"fields", {{"tag", p.name}}}}}}});
        WriteScene(folder_ / (p.name + ".scene.json"), {{"name", p.name}, {"objects", objects}});
    }
    host::Json mainObjects = host::Json::array();
    mainObjects.push_back(
        {{"id", 1},
         {"name", "Book"},
         {"parent", nullptr},
         {"components",
          {{{"id", 2}, {"type", "Wendle.Engine.MultipageManager"}, {"fields", {{"pageWrappers", wrappers}}}}}}});
    if (hintScheduler)
        mainObjects.push_back({{"id", 3},
                               {"name", "Hints"},
                               {"parent", nullptr},
                               {"components", {{{"id", 4}, {"type", "Test.HintSchedulerProbe"}}}}});
    WriteScene(folder_ / "Main.scene.json", {{"name", "Main"}, {"objects", mainObjects}});
}

void BookFixture::StartRuntime(const std::string& titleFolder) {
    StopRuntime();
    runtime_.emplace();
    host::SceneManager::AddSource(
        std::make_shared<host::FolderSceneSource>(titleFolder.empty() ? folder_.string() : titleFolder));
    host::SceneManager::AddSource(
        std::make_shared<host::FolderSceneSource>(std::string(ORLIND_SOURCE_DIR) + "/tests/engine/pages/fixtures"));
    // The title's animator controllers, clips and terms load from its folder.
    host::AnimationAssets::SetTitleFolder(titleFolder.empty() ? folder_.string() : titleFolder);
    host::AudioAssets::AddFolder("title", titleFolder.empty() ? folder_.string() : titleFolder);
    host::Localization::LoadTitleSources(titleFolder.empty() ? folder_.string() : titleFolder);
    // Constructing the sink installs it as the analytics instance. This happens before any scene
    // is loaded, so the events of the first page entry are journaled too.
    sink_ = std::make_unique<JournalSink>();
    loadedPages_.clear();
    // Scenes without a Page, such as "Main", are skipped. The references are checked with Get()
    // when read, as a page may be gone by then.
    sceneLoadedToken_ = host::SceneManager::sceneLoaded.Subscribe([this](host::Scene& scene, host::LoadSceneMode) {
        if (auto* page = Wendle::Engine::PageUtility::GetPageFromScene(&scene))
            loadedPages_.emplace_back(page);
    });
    Page::OnEnter.Subscribe([] {
        auto* book = MultipageManager::Instance();
        auto* page = book ? book->CurrentPage() : nullptr;
        Journal().push_back("OnEnter " + (page ? page->name : std::string("?")));
    });
}

// Also runs when nothing was started, from the destructor and from StartRuntime. The subscription,
// page references and sink are released while the runtime still exists.
void BookFixture::StopRuntime() {
    host::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
    loadedPages_.clear();
    sink_.reset();
    runtime_.reset();
}

// A runtime already started, for example with a title folder, is kept.
void BookFixture::Open() {
    if (!runtime_)
        StartRuntime();
    host::SceneManager::LoadSceneAsync("Main");
    Settle();
}

// A failed assertion leaves only this function: the extra step is skipped, but the caller goes on.
void BookFixture::Settle() {
    ASSERT_TRUE(runtime_->StepUntil([] { return host::SceneManager::PendingCount() == 0; }, 100));
    runtime_->Step();
}

MultipageManager& BookFixture::Book() {
    auto* book = MultipageManager::Instance();
    if (!book)
        throw std::runtime_error("The book has no multipage manager.");
    return *book;
}

std::string BookFixture::CurrentPageName() {
    auto* page = Book().CurrentPage();
    return page ? page->name : std::string();
}

std::set<std::string> BookFixture::LoadedPageScenes() {
    std::set<std::string> names;
    for (auto* scene : host::SceneManager::LoadedScenes())
        if (scene->Name() != "Main")
            names.insert(scene->Name());
    return names;
}

// Each match adds 1, so two loaded copies of "P2" give 2, where LoadedPageScenes would list the
// name once.
int BookFixture::CopiesLoaded(const std::string& sceneName) {
    int n = 0;
    for (auto* scene : host::SceneManager::LoadedScenes())
        n += scene->Name() == sceneName;
    return n;
}

std::string BookFixture::States() {
    std::string out;
    for (auto& page : Book().pageWrappers)
        out += (out.empty() ? "" : " ") + page.name + ":" + host::EnumToString(page.SceneLoadState);
    return out;
}

// Looks only at the component each list entry refers to. ScenesShowingContent goes through every
// Page loaded so far, so it also sees a copy that no entry refers to.
std::set<std::string> BookFixture::PagesShowingContent() {
    std::set<std::string> names;
    for (auto& page : Book().pageWrappers)
        if (auto* component = page.PageComponent.Get())
            if (component->Content() && component->Content()->ActiveInHierarchy())
                names.insert(page.name);
    return names;
}

std::set<std::string> BookFixture::ScenesShowingContent() {
    std::set<std::string> names;
    for (auto& ref : loadedPages_)
        if (auto* page = ref.Get())
            if (page->Content() && page->Content()->ActiveInHierarchy())
                names.insert(page->Name());
    return names;
}

// The sets must be equal, so a frame in which no page shows content fails as well. If nothing is
// pending at the call, no frame is checked.
void BookFixture::SettleShowingOnlyTheCurrentPage() {
    for (int frame = 0; frame < 100 && host::SceneManager::PendingCount() > 0; ++frame) {
        runtime_->Step();
        EXPECT_EQ(ScenesShowingContent(), std::set<std::string>{CurrentPageName()}) << "frame " << frame;
    }
    ASSERT_EQ(host::SceneManager::PendingCount(), 0u);
    runtime_->Step();
}

} // namespace PagesTest
