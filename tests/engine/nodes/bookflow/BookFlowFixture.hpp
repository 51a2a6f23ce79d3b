#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/graph/Action.hpp"
#include "engine/pages/ILegacyPageManager.hpp"
#include "engine/pages/IPageChangeAnimation.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneSource.hpp"

namespace BookFlowTests {

// What happened during a test, in order, one line each: nodes run, calls into the stand-ins, requests of
// the book session and analytics events.
std::vector<std::string>& Journal();

// Writes "run NAME" (its object's name).
class Mark : public Wendle::Engine::Action {
public:
    void Perform() override;
};

// Shows or hides an object.
class SetActive : public Wendle::Engine::Action {
public:
    host::Ref<host::SceneObject> target;
    bool active = false;
    void Perform() override { target->SetActive(active); }
    void Fields(host::FieldVisitor& v) override;
};

// A stand-in for the legacy page manager: writes each call; refuses the page name "Attic".
class LegacyPagesProbe : public host::Component, public Wendle::Engine::ILegacyPageManager {
public:
    void NextPage() override { Journal().push_back("legacy next"); }
    void PreviousPage() override { Journal().push_back("legacy previous"); }
    void GoToPage(const std::string& pageName) override;
};

// A stand-in for the page-turn animation: writes each call; allows a turn while allowSwipe is set.
class PageAnimationProbe : public host::Component, public Wendle::Engine::IPageChangeAnimation {
public:
    bool allowSwipe = true;
    void NextPage() override { Journal().push_back("animated next"); }
    void PreviousPage() override { Journal().push_back("animated previous"); }
    void GotToPage(const std::string& pageName) override { Journal().push_back("swipe to " + pageName); }
    void GotToPageFade(const std::string& pageName) override { Journal().push_back("fade to " + pageName); }
    void GotToPageWait(const std::string& pageName, float seconds) override;
    bool WillAllowSwipe() const override { return allowSwipe; }
    void Fields(host::FieldVisitor& v) override;
};

// Validates each event as the app's sink does and writes "NAME PAGE", with " refused" when it fails.
class JournalSink : public Wendle::Engine::Analytics::AnalyticsEngine {
public:
    JournalSink() { InstallAsInstance(); }

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                               std::string_view eventName) override;
};

// Scene files held in memory by name.
class MemoryScenes : public host::SceneSource {
public:
    std::map<std::string, std::string> texts;
    std::optional<host::SceneFileData> Find(const std::string& nameOrPath) const override;
    std::vector<std::string> ScenePaths() const override;
};

// A runtime over scenes written by the test: a book main scene "Main" and page scenes whose nodes lie under
// the page's content "Root". Resets the engine's statics, writes the book session's requests into the
// journal and installs a journal sink.
class BookFlowFixture : public ::testing::Test {
protected:
    BookFlowFixture() { Restart(); }
    ~BookFlowFixture() override;

    // A new runtime over the same scene files, with the engine's statics reset.
    void Restart();

    // A page scene: the object "Page" with a Page whose content is "Root" (id 3), and these objects (a JSON
    // array; ids from 10; an object without a parent goes under "Root").
    void AddPage(const std::string& name, const std::string& objects = "[]");
    // "Main" with a multipage manager over these pages, each reaching all the others (omitted when `pages`
    // is empty), and these further objects.
    void AddMain(const std::vector<std::string>& pages, const std::string& objects = "[]");
    // Appends the app's end page to the book (without it, books open without one), as a page scene.
    void AddEndPage();
    // A scene of these objects.
    void AddScene(const std::string& name, const std::string& objects);
    // Loads a scene and steps until every scene operation has completed, and one frame more.
    void Load(const std::string& name);
    void Settle();

    host::SceneObject& Object(const std::string& name);
    template <class T> T& Node(const std::string& name) {
        auto* node = Object(name).GetComponent<T>();
        if (!node)
            throw std::runtime_error("no such node on '" + name + "'");
        return *node;
    }
    // The node on the object at `path` under the content of the loaded page scene `page`.
    template <class T> T& OnPage(const std::string& page, const std::string& path) {
        auto* node = ObjectOnPage(page, path).GetComponent<T>();
        if (!node)
            throw std::runtime_error("no such node on '" + page + "/" + path + "'");
        return *node;
    }
    host::SceneObject& ObjectOnPage(const std::string& page, const std::string& path);
    // Runs the chain that starts at the named object's action.
    void Run(const std::string& name);
    Wendle::Engine::MultipageManager& Book();
    std::string CurrentPage();

    std::optional<host::Runtime> runtime_;
    std::shared_ptr<MemoryScenes> scenes_ = std::make_shared<MemoryScenes>();
    std::unique_ptr<JournalSink> sink_;
    host::LogCapture log_;
};

} // namespace BookFlowTests
