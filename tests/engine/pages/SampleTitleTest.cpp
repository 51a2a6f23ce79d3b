/*
 * Walks the sample book through real page turns and checks after each one which scenes are loaded,
 * which page shows and which pages were entered, then checks that a saved session reopens on its
 * page. The steps of the first test form one continuous walk: each starts where the one before it
 * came to rest, so inserting or removing a step changes what the later ones must expect. The
 * second test stops the runtime between saving and loading, so only the saved text and the
 * session's static state link the two runs.
 */
#include <gtest/gtest.h>

#include "BookFixture.hpp"
#include "engine/session/BookSession.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::BookSession;

const std::string kSample = std::string(ORLIND_SOURCE_DIR) + "/samples/titles/lantern-walk";

class SampleTitle : public BookFixture {};

// Open starts the book and the others turn within it, so Open has to be the first step.
enum class Turn { Open, Next, Previous, GoTo };

// A request and the state expected once the book is at rest. The loaded pages are compared as a
// whole set, so a scene left behind fails just as a missing one does.
struct Step {
    Turn turn;
    std::string target; // for GoTo
    std::string current;
    std::set<std::string> loaded;
    // Pages entered on the way, before the current one.
    std::vector<std::string> passed = {};
};

TEST_F(SampleTitle, TurnsPagesAndKeepsExactlyTheCurrentAndReachablePagesLoaded) {
    StartRuntime(kSample);
    const std::string end = "Book End Page";
    // The frog on the Pond sends the reader on to the Owl Tree and to the end page.
    const std::vector<std::string> frog = {"Pond", "Owl Tree"};
    // In the third step, Next from Meadow enters Pond, which leads to Owl Tree and then to the end
    // page. One request thus gives three entries, and at the end just the last page and its
    // neighbour remain loaded.
    const std::vector<Step> steps = {
        {Turn::Open, "", "Cover", {"Cover", "Meadow"}},
        {Turn::Next, "", "Meadow", {"Cover", "Meadow", "Pond", "Owl Tree"}},
        {Turn::Next, "", end, {"Owl Tree", end}, frog},
        {Turn::Previous, "", "Owl Tree", {"Pond", "Owl Tree", end}},
        {Turn::Next, "", end, {"Owl Tree", end}},
        {Turn::Next, "", end, {"Owl Tree", end}}, // the end page reaches only the last page
        {Turn::Previous, "", "Owl Tree", {"Pond", "Owl Tree", end}},
        {Turn::GoTo, "Cover", "Cover", {"Cover", "Meadow"}},
        {Turn::Previous, "", "Cover", {"Cover", "Meadow"}}, // nothing before the first page
        {Turn::GoTo, "Pond", end, {"Owl Tree", end}, frog},
        {Turn::GoTo, "Meadow", "Meadow", {"Cover", "Meadow", "Pond", "Owl Tree"}},
        {Turn::GoTo, "Owl Tree", "Owl Tree", {"Pond", "Owl Tree", end}},
        {Turn::GoTo, "Owl Tree", "Owl Tree", {"Pond", "Owl Tree", end}}, // its own name: exits and enters again
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ", expecting " + step.current);
        // Emptied before the turn, so the entries read below belong to this step alone.
        Journal().clear();
        switch (step.turn) {
        case Turn::Open:
            Open();
            break;
        case Turn::Next:
            Book().NextPage();
            break;
        case Turn::Previous:
            Book().PreviousPage();
            break;
        case Turn::GoTo:
            Book().GoToPage(step.target);
            break;
        }
        // The expectations describe the book at rest, so the turn and any onward turns it sets off
        // must play out first.
        Settle();
        EXPECT_EQ(CurrentPageName(), step.current);
        EXPECT_EQ(LoadedPageScenes(), step.loaded);
        // Reachable pages are loaded ahead of time but stay hidden.
        EXPECT_EQ(PagesShowingContent(), std::set<std::string>{step.current});
        // The book's own records must agree with the scenes: a page that is not loaded may not
        // keep a page component.
        for (auto& page : Book().pageWrappers) {
            bool loaded = step.loaded.contains(page.name);
            EXPECT_EQ(page.SceneLoadState,
                      loaded ? Wendle::Engine::SceneLoadState::Loaded : Wendle::Engine::SceneLoadState::NotLoaded)
                << page.name;
            EXPECT_EQ(page.PageComponent.Get() != nullptr, loaded) << page.name;
        }
        // Going to a page by name counts as an entry even when it is already current, as in the
        // last step. Next on the end page and Previous on the Cover stay put and enter nothing.
        bool moved = i == 0 || step.current != steps[i - 1].current || step.turn == Turn::GoTo;
        std::vector<std::string> entries;
        for (auto& line : Journal())
            if (line.starts_with("OnEnter "))
                entries.push_back(line);
        std::vector<std::string> expected;
        for (const auto& page : step.passed)
            expected.push_back("OnEnter " + page);
        if (moved)
            expected.push_back("OnEnter " + step.current);
        EXPECT_EQ(entries, expected);
    }
    EXPECT_EQ(log_.Count(host::LogLevel::Error) + log_.Count(host::LogLevel::Warning), 0u) << log_.Dump();
}

TEST_F(SampleTitle, RestartsOnTheSavedPageIndexAndSkipsTheTitleIntro) {
    StartRuntime(kSample);
    // The app saves the book state on every page entry.
    Wendle::Engine::Page::OnEnter.Subscribe([] { BookSession::PersistBookSession(); });
    Open();
    Book().GoToPage("Owl Tree");
    Settle();
    // The next line reads through this value, so the test stops here if no page entry saved
    // anything.
    ASSERT_TRUE(BookSession::bookSessionSaveData);
    std::string saved = BookSession::bookSessionSaveData->ToJson();
    // Owl Tree is the fourth page, so its index from zero is 3. The comparison is on exact text,
    // which also fixes the key name and the order of the fields.
    EXPECT_EQ(saved,
              R"({"bools":{"keys":[],"values":[]},"ints":{"keys":["Wendle.Engine.MultipageManager.FirstPageIndex"],)"
              R"("values":[3]},"floats":{"keys":[],"values":[]},"strings":{"keys":[],"values":[]}})");
    StopRuntime();

    // The saved state is loaded and the intro counter subscribed before the book opens, since
    // opening is what uses the index and asks to skip the intro.
    BookSession::LoadBookSession(saved);
    int introSkips = 0;
    BookSession::HideTitleIntroRequested.Subscribe([&] { ++introSkips; });
    StartRuntime(kSample);
    Open();
    EXPECT_EQ(CurrentPageName(), "Owl Tree");
    EXPECT_EQ(Book().currentPageIndex(), 3);
    EXPECT_EQ(LoadedPageScenes(), (std::set<std::string>{"Pond", "Owl Tree", "Book End Page"}));
    EXPECT_EQ(introSkips, 1);
}

} // namespace
} // namespace PagesTest
