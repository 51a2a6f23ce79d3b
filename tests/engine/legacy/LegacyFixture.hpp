#pragma once
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "engine/legacy/PageManager.hpp"
#include "engine/pages/IEnteredPageListener.hpp"
#include "engine/pages/IExitedPageListener.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneSource.hpp"
#include "json/Json.hpp"

namespace LegacyTests {

// What happened, in order: "open P" (a page's onOpen chain), "enter P", "exit P".
std::vector<std::string>& Journal();

// Writes "open TAG".
class OpenMark : public Wendle::Engine::Action {
public:
    std::string tag;
    void Perform() override { Journal().push_back("open " + tag); }
    void Fields(host::FieldVisitor& v) override;
};

class PageProbe : public host::Component,
                  public Wendle::Engine::IEnteredPageListener,
                  public Wendle::Engine::IExitedPageListener {
public:
    std::string tag;
    void OnEnteredPage() override { Journal().push_back("enter " + tag); }
    void OnExitedPage() override { Journal().push_back("exit " + tag); }
    void Fields(host::FieldVisitor& v) override { v.Field("tag", tag); }
};

class MemoryScenes : public host::SceneSource {
public:
    std::map<std::string, std::string> texts;
    std::optional<host::SceneFileData> Find(const std::string& nameOrPath) const override;
    std::vector<std::string> ScenePaths() const override;
};

// One page: its Scene object's name (its page name is that with "/" made "-").
struct BookPage {
    std::string name;
    std::vector<std::string> reachable;
    bool isFirst = false;
    bool inMain = false; // the page lives in the book's own scene
    int index = -1;      // -1: its position
};

// A legacy book "Main" (a PageManager, optionally a PageNavigation) and one scene per page not in "Main",
// each page with an onOpen mark and a listener probe under its root.
class LegacyFixture : public ::testing::Test {
protected:
    LegacyFixture();
    ~LegacyFixture() override;

    void WriteBook(const std::vector<BookPage>& pages, const host::Json& navigation = nullptr);
    // Loads "Main" and steps until every scene operation has completed.
    void Open();
    void Settle();

    Wendle::Engine::PageManager& Manager();
    std::string OpenPageName();
    // The loaded scenes but "Main", once each; and how many copies carry a name.
    std::set<std::string> LoadedPages();
    int Copies(const std::string& scene);

    std::shared_ptr<MemoryScenes> scenes_ = std::make_shared<MemoryScenes>();
    std::optional<host::Runtime> runtime_;
    host::LogCapture log_;
};

// Pages "P1" to "Pn", each reaching its neighbours; "P1" is first.
std::vector<BookPage> Chain(int pages);

} // namespace LegacyTests
