#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/pages/IEnteredPageListener.hpp"
#include "engine/pages/IExitedPageListener.hpp"
#include "engine/pages/IPageHintScheduler.hpp"
#include "engine/pages/MultipageManager.hpp"
#include "engine/pages/Page.hpp"
#include "log/Log.hpp"
#include "objects/Component.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

namespace PagesTest {

// What happened during a test, in order: page steps, hooks and analytics events, one line each.
std::vector<std::string>& Journal();

// Writes "enter TAG" and "exit TAG" into the journal.
class PageListenerProbe : public host::Component,
                          public Wendle::Engine::IEnteredPageListener,
                          public Wendle::Engine::IExitedPageListener {
public:
    std::string tag;
    void OnEnteredPage() override { Journal().push_back("enter " + tag); }
    void OnExitedPage() override { Journal().push_back("exit " + tag); }
    void Fields(host::FieldVisitor& v) override { v.Field("tag", tag); }
};

// A hint scheduler that writes what it is handed into the journal.
class HintSchedulerProbe : public host::Component, public Wendle::Engine::IPageHintScheduler {
public:
    void SetupHintingForPage(Wendle::Engine::Page& page) override { Journal().push_back("hints on " + page.Name()); }
    void TearDownHintingForPage() override { Journal().push_back("hints off"); }
};

// An analytics sink that writes each event's name and page number into the journal.
class JournalSink : public Wendle::Engine::Analytics::AnalyticsEngine {
public:
    JournalSink() { InstallAsInstance(); }

protected:
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& event,
                               std::string_view eventName) override;
};

// One page of a book written for a test.
struct PageSpec {
    std::string name;
    std::vector<std::string> reachable;
    bool isFirst = false;
    bool withPage = true; // false: a scene without a Page
    bool blockSwiping = false;
    bool blockZooming = false;
};

// Pages "P1" to "Pn", each reaching the one before and the one after it; "P1" is the first.
std::vector<PageSpec> Chain(int pages);

// A book in a folder of scene files ("Main" and one scene per page), read by the runtime's scene manager.
// Resets the engine's statics, records page entries, hooks and events in the journal, and checks the loaded
// scenes.
class BookFixture : public ::testing::Test {
protected:
    BookFixture();
    ~BookFixture() override;

    // Writes "Main" with the page list and one scene per page (each with a probe under its content).
    void WriteBook(const std::vector<PageSpec>& pages, bool hintScheduler = false);
    // A new runtime over the book's folder (and the folder of the end-page stand-in).
    void StartRuntime(const std::string& titleFolder = {});
    void StopRuntime();
    // Loads "Main" and steps until every scene operation has completed.
    void Open();
    // Steps until no scene operation is pending, then one frame more for the page-load waits.
    void Settle();

    Wendle::Engine::MultipageManager& Book();
    std::string CurrentPageName();
    // The names of the loaded page scenes (every loaded scene but "Main"), once each.
    std::set<std::string> LoadedPageScenes();
    // How many loaded scenes carry that name.
    int CopiesLoaded(const std::string& sceneName);
    // "name:State" of every page, in list order.
    std::string States();
    // The pages whose content is active.
    std::set<std::string> PagesShowingContent();
    // The scenes loaded since the runtime started, unloading ones included, whose Page shows its content.
    std::set<std::string> ScenesShowingContent();
    // Settle(), checking on every frame that no loaded scene but the current page's shows its content.
    void SettleShowingOnlyTheCurrentPage();

    std::filesystem::path folder_;
    std::optional<host::Runtime> runtime_;
    std::unique_ptr<JournalSink> sink_;
    host::LogCapture log_;
    // The Page of every scene loaded since the runtime started.
    std::vector<host::Ref<Wendle::Engine::Page>> loadedPages_;
    host::EventToken sceneLoadedToken_;
};

} // namespace PagesTest
