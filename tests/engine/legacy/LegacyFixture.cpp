/*
 * Turns a short list of page descriptions into scene files held in memory and runs a book from
 * them. WriteBook produces the JSON for "Main" and for the pages outside it, Open starts a runtime
 * that reads those texts, and Settle steps until loading has come to rest. Components placed in
 * the pages write to a shared journal, which the tests compare with the expected order of events.
 * WriteBook must come before Open, and the manager can be asked for only once "Main" is loaded.
 */
#include "LegacyFixture.hpp"

#include "engine/legacy/PageManager.hpp"
#include "engine/session/BookSession.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "scenes/SceneManager.hpp"

namespace LegacyTests {

// These names are the "type" strings that AddPage writes into the scene JSON, so a change here has
// to be made there as well.
HOST_REGISTER_COMPONENT(OpenMark, "Test.OpenMark");
HOST_REGISTER_COMPONENT(PageProbe, "Test.LegacyPageProbe");

// One journal serves all components and tests in the process, which is why the fixture empties it
// both before and after a test.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void OpenMark::Fields(host::FieldVisitor& v) {
    // The base class's fields are visited first; without this call they would be left out when the
    // mark is read from a scene.
    Action::Fields(v);
    v.Field("tag", tag);
}

// A scene answers to its bare name or to its path, so "P2" and "mem/P2.scene.json" find the same
// text. The path form has to agree with the one ScenePaths lists.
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

std::vector<BookPage> Chain(int pages) {
    std::vector<BookPage> book;
    for (int i = 1; i <= pages; ++i) {
        BookPage page{"P" + std::to_string(i), {}, i == 1};
        if (i > 1)
            page.reachable.push_back("P" + std::to_string(i - 1));
        if (i < pages)
            page.reachable.push_back("P" + std::to_string(i + 1));
        book.push_back(page);
    }
    return book;
}

namespace {
// A page's objects, numbered from `id`: the Scene object, its root, the probe and the onOpen mark.
void AddPage(host::Json& objects, int id, const BookPage& page, int index) {
    // The tag carries the page name, not the object name: for "Chapter/2" the journal reads "enter
    // Chapter-2".
    const std::string tag = Wendle::Engine::PageManager::PageNameOf(page.name);
    // A page takes the six ids from `id` to `id` + 5, and the references rely on these offsets:
    // the root is `id` + 2 and the onOpen mark `id` + 5.
    objects.push_back({{"id", id},
                       {"name", page.name},
                       {"parent", nullptr},
                       {"components",
                        {{{"id", id + 1},
                          {"type", "Wendle.Engine.Scene"},
                          {"fields",
                           {{"root", {{"ref", id + 2}}},
                            {"isFirstScene", page.isFirst},
                            {"index", index},
                            {"onOpen", {{"ref", id + 5}}}}}}}}});
    objects.push_back({{"id", id + 2}, {"name", "Root"}, {"parent", id}, {"components", host::Json::array()}});
    objects.push_back({{"id", id + 3},
                       {"name", "Probe"},
                       {"parent", id + 2},
                       {"components",
                        {{{"id", id + 4}, {"type", "Test.LegacyPageProbe"}, {"fields", {{"tag", tag}}}},
                         {{"id", id + 5}, {"type", "Test.OpenMark"}, {"fields", {{"tag", tag}}}}}}});
}
} // namespace

LegacyFixture::LegacyFixture() {
    Journal().clear();
}

LegacyFixture::~LegacyFixture() {
    // The runtime goes first, so anything the components may still write while it is torn down is
    // cleared from the journal too.
    runtime_.reset();
    Journal().clear();
}

void LegacyFixture::WriteBook(const std::vector<BookPage>& pages, const host::Json& navigation) {
    host::Json wrappers = host::Json::array();
    host::Json mainObjects = host::Json::array();
    // Ids 1 to 3 belong to the book object and its components. Pages in "Main" start at 100 and
    // move on by 10, which leaves room for the six ids of a page.
    int mainId = 100;
    for (size_t i = 0; i < pages.size(); ++i) {
        const BookPage& p = pages[i];
        const int index = p.index < 0 ? static_cast<int>(i) : p.index;
        host::Json wrapper = {{"pageName", Wendle::Engine::PageManager::PageNameOf(p.name)},
                              {"reachablePages", p.reachable},
                              {"index", index},
                              {"isFirst", p.isFirst}};
        if (p.inMain) {
            // Points at the page's Scene component, id 101 for the first such page. A page outside
            // "Main" gets no reference, just its name, which is also the name of its scene file.
            wrapper["page"] = {{"ref", mainId + 1}};
            AddPage(mainObjects, mainId, p, index);
            mainId += 10;
        } else {
            host::Json objects = host::Json::array();
            // Numbering restarts at 1 because this page is alone in its own scene file.
            AddPage(objects, 1, p, index);
            const std::string scene = Wendle::Engine::PageManager::PageNameOf(p.name);
            scenes_->texts[scene] = host::Json{{"name", scene}, {"objects", objects}}.dump();
        }
        wrappers.push_back(wrapper);
    }
    host::Json components = {{{"id", 2}, {"type", "Wendle.Engine.PageManager"}, {"fields", {{"pages", wrappers}}}}};
    if (!navigation.is_null())
        components.push_back({{"id", 3}, {"type", "Wendle.Engine.PageNavigation"}, {"fields", navigation}});
    mainObjects.push_back({{"id", 1}, {"name", "Book"}, {"parent", nullptr}, {"components", components}});
    scenes_->texts["Main"] = host::Json{{"name", "Main"}, {"objects", mainObjects}}.dump();
}

void LegacyFixture::Open() {
    // Destroys the runtime of an earlier Open, if there is one, before constructing the next. The
    // source must be added before the load, as "Main" exists nowhere else.
    runtime_.emplace();
    host::SceneManager::AddSource(scenes_);
    host::SceneManager::LoadSceneAsync("Main");
    Settle();
}

void LegacyFixture::Settle() {
    ASSERT_TRUE(runtime_->StepUntil([] { return host::SceneManager::PendingCount() == 0; }, 100));
    // An empty queue may just mean that the manager has not yet asked for the neighbouring pages.
    // Two frames let it do so, and the second wait covers the loads they start.
    runtime_->StepFrames(2);
    ASSERT_TRUE(runtime_->StepUntil([] { return host::SceneManager::PendingCount() == 0; }, 100));
}

Wendle::Engine::PageManager& LegacyFixture::Manager() {
    auto* manager = host::FindFirstObjectByType<Wendle::Engine::PageManager>();
    if (!manager)
        throw std::runtime_error("The book has no page manager.");
    return *manager;
}

std::string LegacyFixture::OpenPageName() {
    auto* page = Manager().OpenPage();
    return page ? page->pageName : std::string();
}

std::set<std::string> LegacyFixture::LoadedPages() {
    std::set<std::string> names;
    for (auto* scene : host::SceneManager::LoadedScenes())
        if (scene->Name() != "Main")
            names.insert(scene->Name());
    return names;
}

int LegacyFixture::Copies(const std::string& scene) {
    int n = 0;
    // The comparison adds 1 for a matching name and 0 otherwise, which reveals a double load that
    // the set in LoadedPages would hide.
    for (auto* s : host::SceneManager::LoadedScenes())
        n += s->Name() == scene;
    return n;
}

} // namespace LegacyTests
