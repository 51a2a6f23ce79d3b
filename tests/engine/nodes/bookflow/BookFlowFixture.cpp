/*
 * Builds scene files as JSON text in memory, loads them into a fresh runtime and records what
 * happens as lines in one journal. The Add methods store text under a scene name, Load has the
 * scene manager fetch it through MemoryScenes and steps until it has settled, and Run starts a
 * chain on a loaded object. The probes, the sink and the book session callbacks write to the same
 * journal, so a test can compare the order across all of them.
 */
#include "BookFlowFixture.hpp"

#include "../../../platform/HostTestComponents.hpp"

#include <sstream>

#include "engine/analytics/AbstractPageEvent.hpp"
#include "engine/nodes/bookflow/AutoPlayEvent.hpp"
#include "engine/nodes/bookflow/BookOverlayActivatedListener.hpp"
#include "engine/nodes/bookflow/BookOverlayDeactivatedListener.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "objects/World.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "scenes/SceneManager.hpp"

namespace BookFlowTests {

HOST_REGISTER_COMPONENT(Mark, "Test.Mark");
HOST_REGISTER_COMPONENT(SetActive, "Test.SetActive");
HOST_REGISTER_COMPONENT(LegacyPagesProbe, "Test.LegacyPagesProbe");
HOST_REGISTER_COMPONENT(PageAnimationProbe, "Test.PageAnimationProbe");

using namespace Wendle::Engine;

// One list for the whole process, created on first use. It outlives each fixture, so Restart and
// the destructor have to empty it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Mark::Perform() {
    Journal().push_back("run " + GetObject().Name());
}

// The base call keeps the fields inherited from Action readable beside the two added here.
void SetActive::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("target", target);
    v.Field("active", active);
}

void LegacyPagesProbe::GoToPage(const std::string& pageName) {
    if (pageName == "Attic")
        throw std::invalid_argument("no legacy page Attic");
    Journal().push_back("legacy goto " + pageName);
}

// The stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
void PageAnimationProbe::GotToPageWait(const std::string& pageName, float seconds) {
    std::ostringstream line;
    line << "wait " << seconds << " s for " << pageName;
    Journal().push_back(line.str());
}

void PageAnimationProbe::Fields(host::FieldVisitor& v) {
    v.Field("allowSwipe", allowSwipe);
}

// Only a page event gets a number after its name. A failed validation is noted and the line is
// still written, as in "OverlayOpenedEvent -1 refused"; an exception of another type passes
// through to the caller.
void JournalSink::RegisterEventInternal(const Analytics::IAnalyticsEvent& event, std::string_view eventName) {
    std::string line(eventName);
    if (auto* page = dynamic_cast<const Analytics::AbstractPageEvent*>(&event))
        line += " " + std::to_string(page->PageNumber);
    try {
        event.Validate();
    } catch (const Analytics::AnalyticsArgumentError&) {
        line += " refused";
    }
    Journal().push_back(line);
}

std::optional<host::SceneFileData> MemoryScenes::Find(const std::string& nameOrPath) const {
    for (auto& [name, text] : texts)
        if (nameOrPath == name || nameOrPath == "mem/" + name + ".scene.json")
            return host::SceneFileData{name, "mem/" + name + ".scene.json", text};
    return std::nullopt;
}

std::vector<std::string> MemoryScenes::ScenePaths() const {
    std::vector<std::string> out;
    for (auto& [name, text] : texts)
        out.push_back("mem/" + name + ".scene.json");
    return out;
}

// The old sink and runtime go before the new ones are made, and the journal is cleared after them
// so that lines written during their teardown are dropped. `scenes_` is kept, so scenes added
// earlier can be loaded again. The constructor may call this because the members are already
// initialised when its body runs.
void BookFlowFixture::Restart() {
    sink_.reset();
    runtime_.reset();
    Journal().clear();
    runtime_.emplace();
    MultipageManager::AddBookEndPageOnLoad = false;
    host::SceneManager::AddSource(scenes_);
    sink_ = std::make_unique<JournalSink>();
    BookSession::activeBookId = "test-title";
    BookSession::ExitBookRequested.Subscribe([] { Journal().push_back("exit requested"); });
    BookSession::HideTitleIntroRequested.Subscribe([] { Journal().push_back("hide start screen requested"); });
}

BookFlowFixture::~BookFlowFixture() {
    sink_.reset();
    runtime_.reset();
    Journal().clear();
}

// The name is pasted in unescaped, so it must not contain quotes or backslashes. Adding a name
// again replaces its text.
void BookFlowFixture::AddScene(const std::string& name, const std::string& objects) {
    scenes_->texts[name] = R"({"name": ")" + name + R"(", "objects": )" + objects + "}";
}

// Ids 1 to 3 are taken by the page object, its Page component and the content root. An object that
// has a "parent" keeps it, which lets a test nest objects; the rest get parent 3.
void BookFlowFixture::AddPage(const std::string& name, const std::string& objects) {
    host::Json all = host::Json::array();
    all.push_back(
        {{"id", 1},
         {"name", "Page"},
         {"parent", nullptr},
         {"components", {{{"id", 2}, {"type", "Wendle.Engine.Page"}, {"fields", {{"contentRoot", {{"ref", 3}}}}}}}}});
    all.push_back({{"id", 3}, {"name", "Root"}, {"parent", 1}, {"components", host::Json::array()}});
    for (auto& object : host::Json::parse(objects)) {
        if (!object.contains("parent"))
            object["parent"] = 3;
        all.push_back(object);
    }
    AddScene(name, all.dump());
}

void BookFlowFixture::AddEndPage() {
    MultipageManager::AddBookEndPageOnLoad = true;
    AddPage(MultipageManager::BookEndPageName);
}

// For {"P1", "P2"} the first wrapper has index 0, isFirst true and reachablePages ["P2"]. Pages
// are told apart by name, so names must be unique. The manager takes ids 1 and 2, which `objects`
// must leave free when there are pages.
void BookFlowFixture::AddMain(const std::vector<std::string>& pages, const std::string& objects) {
    host::Json all = host::Json::parse(objects);
    if (!pages.empty()) {
        host::Json wrappers = host::Json::array();
        for (size_t i = 0; i < pages.size(); ++i) {
            host::Json reachable = host::Json::array();
            for (auto& other : pages)
                if (other != pages[i])
                    reachable.push_back(other);
            wrappers.push_back({{"index", i}, {"isFirst", i == 0}, {"name", pages[i]}, {"reachablePages", reachable}});
        }
        all.push_back(
            {{"id", 1},
             {"name", "Book"},
             {"components",
              {{{"id", 2}, {"type", "Wendle.Engine.MultipageManager"}, {"fields", {{"pageWrappers", wrappers}}}}}}});
    }
    AddScene("Main", all.dump());
}

void BookFlowFixture::Load(const std::string& name) {
    host::SceneManager::LoadSceneAsync(name, host::LoadSceneMode::Additive);
    Settle();
}

// Gives up after 100 steps. A failed ASSERT_TRUE returns from this function only, so the calling
// test carries on with the failure recorded.
void BookFlowFixture::Settle() {
    ASSERT_TRUE(runtime_->StepUntil([] { return host::SceneManager::PendingCount() == 0; }, 100));
    runtime_->Step();
}

host::SceneObject& BookFlowFixture::Object(const std::string& name) {
    return hosttest::ObjectNamed(name);
}

// AddPage puts the page object first, so the search starts at the first root object and goes down
// through "Root". A page that is not loaded and a wrong path both end in the exception.
host::SceneObject& BookFlowFixture::ObjectOnPage(const std::string& page, const std::string& path) {
    host::Scene* scene = host::SceneManager::GetSceneByName(page);
    host::SceneObject* object = nullptr;
    if (scene && !scene->RootObjects().empty())
        object = scene->RootObjects().front()->Find("Root/" + path);
    if (!object)
        throw std::runtime_error("no object '" + path + "' on the loaded page '" + page + "'");
    return *object;
}

void BookFlowFixture::Run(const std::string& name) {
    ActionExtensions::Do(&Node<Action>(name), nullptr);
}

MultipageManager& BookFlowFixture::Book() {
    auto* book = MultipageManager::Instance();
    if (!book)
        throw std::runtime_error("The book has no multipage manager.");
    return *book;
}

std::string BookFlowFixture::CurrentPage() {
    auto* page = Book().CurrentPage();
    return page ? page->name : std::string();
}

} // namespace BookFlowTests
