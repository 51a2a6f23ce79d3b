/*
 * Checks the page list apart from page turning: the appended end page, the stored indexes,
 * neighbour lookup, editing by name and the serialised form. Tests that use Manager build the
 * component in code and never step the runtime, so the list holds just what was passed in and no
 * end page has been added. The two end page tests let the first frame run, since that is when the
 * list is extended.
 */
#include <gtest/gtest.h>

#include "BookFixture.hpp"
#include "scenes/SceneFile.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::MultipageManager;
using Names = std::vector<std::string>;
using Set = std::set<std::string>;

// A three-page book: P1 first, P1 reaches P2, P2 reaches P1 and P3, P3 reaches P2.
host::Json ThreePages() {
    // P2 and P3 leave out isFirst, which then reads as false. The index is given explicitly and
    // has to match the position in the array.
    return host::Json::array({{{"index", 0}, {"isFirst", true}, {"name", "P1"}, {"reachablePages", {"P2"}}},
                              {{"index", 1}, {"name", "P2"}, {"reachablePages", {"P1", "P3"}}},
                              {{"index", 2}, {"name", "P3"}, {"reachablePages", {"P2"}}}});
}

class PageList : public BookFixture {
protected:
    // A manager made in code; its first frame has not run.
    MultipageManager& Manager(const host::Json& pages) {
        // The returned reference belongs to an object in the built scene, so it is usable only
        // while that scene and the runtime live.
        if (!runtime_)
            StartRuntime();
        host::SceneBuilder builder("Main");
        auto& manager = builder.Add<MultipageManager>(builder.Object("Book"), {{"pageWrappers", pages}});
        builder.Build();
        return manager;
    }
    // The name has to be in the list, because the lookup result is dereferenced without a check.
    static Set Reach(MultipageManager& m, const std::string& name) { return m.FindPage(name)->ReachablePageNames(); }
};

// Writes the page list into the journal after its destruction step.
class ObservedManager : public MultipageManager {
protected:
    void OnDestroy() override {
        // The base step runs first, so the names written are those left after it has taken the end
        // page out. The journal is used because the manager can no longer be asked once it is
        // destroyed.
        MultipageManager::OnDestroy();
        for (auto& name : GetNamesFromPageWrappers())
            Journal().push_back("left " + name);
    }
};

TEST_F(PageList, TheEndPageIsAppendedBehindTheLastPageAndRemovedWithTheManager) {
    WriteBook({{"P1", {"P2"}, true}, {"P2", {"P1", "P3"}}, {"P3", {"P2"}}});
    StartRuntime();
    host::SceneBuilder builder("Main");
    auto& book = builder.Add<ObservedManager>(builder.Object("Book"), {{"pageWrappers", ThreePages()}});
    builder.Build();
    // This first frame appends the end page and links it both ways: P3 gains it as reachable, and
    // it reaches P3.
    runtime_->Step();
    EXPECT_EQ(book.GetNamesFromPageWrappers(), (Names{"P1", "P2", "P3", "Book End Page"}));
    EXPECT_EQ(Reach(book, "P3"), (Set{"P2", "Book End Page"}));
    EXPECT_EQ(Reach(book, "Book End Page"), Set{"P3"});
    EXPECT_EQ(book.FindPage("Book End Page")->index, 3);
    EXPECT_FALSE(book.FindPage("Book End Page")->isFirst);
    // The destruction takes effect during the following step, which is when OnDestroy writes its
    // lines.
    host::Destroy(&book.GetObject());
    runtime_->Step();
    EXPECT_EQ(Journal(), (Names{"OpenPageEvent 0", "left P1", "left P2", "left P3"}));
}

TEST_F(PageList, WithoutAddBookEndPageOnLoadTheListStaysAsItIs) {
    MultipageManager::AddBookEndPageOnLoad = false;
    WriteBook({{"P1", {"P2"}, true}, {"P2", {"P1", "P3"}}, {"P3", {"P2"}}});
    Open();
    EXPECT_EQ(Book().GetNamesFromPageWrappers(), (Names{"P1", "P2", "P3"}));
    EXPECT_EQ(Reach(Book(), "P3"), Set{"P2"});
}

TEST_F(PageList, IndexesThatDoNotMatchTheirPositionsAreLoggedAndTheListIsKept) {
    auto pages = ThreePages();
    pages[2]["index"] = 5;
    auto& m = Manager(pages);
    EXPECT_TRUE(log_.Contains(host::LogLevel::Error,
                              "Pages are not well-formatted, i.e. their index in the page wrappers array does not "
                              "match their individually set indices."));
    // The lookup returns the index stored in the page, not its position: P3 sits at position 2 but
    // answers 5. An unknown name gives -1.
    EXPECT_EQ(m.GetIndexOfSceneByName("P3"), 5);
    EXPECT_EQ(m.GetIndexOfSceneByName("P4"), -1);
}

TEST_F(PageList, NeighboursCountOnlyWhenTheCurrentPageReachesThem) {
    auto pages = ThreePages();
    // P1 still sits right before P2 in the list, but position alone does not make a neighbour. At
    // index 1 the book can therefore go on to P3 but not back.
    pages[1]["reachablePages"] = {"P3"}; // P2 cannot go back
    auto& m = Manager(pages);
    EXPECT_FALSE(m.HasPreviousPage());
    EXPECT_TRUE(m.HasNextPage());
    m.NextPage();
    EXPECT_EQ(m.currentPageIndex(), 1);
    EXPECT_FALSE(m.HasPreviousPage());
    EXPECT_TRUE(m.HasNextPage());
    m.NextPage();
    EXPECT_TRUE(m.HasPreviousPage());
    EXPECT_FALSE(m.HasNextPage());
}

TEST_F(PageList, EditingOperations) {
    auto& m = Manager(host::Json::array());
    m.AddToPageWrapper("A");
    m.AddToPageWrapper("B");
    // A name already in the list is ignored, so C gets index 2 and not 3. The first page added to
    // an empty list is marked first.
    m.AddToPageWrapper("A"); // already there
    m.AddToPageWrapper("C");
    EXPECT_EQ(m.GetNamesFromPageWrappers(), (Names{"A", "B", "C"}));
    EXPECT_TRUE(m.FindPage("A")->isFirst);
    EXPECT_FALSE(m.FindPage("B")->isFirst);
    EXPECT_EQ(m.GetIndexOfSceneByName("C"), 2);

    m.AddReachablePagesToPageWrapper("A", {"B", "C"});
    m.AddReachablePagesToPageWrapper("B", {"A"});
    m.AddReachablePagesToPageWrapper("C", {"A"});
    EXPECT_EQ(Reach(m, "A"), (Set{"B", "C"}));
    m.AddReachablePagesToPageWrapper("Book End Page", {"A"}); // not in the list: quietly nothing
    EXPECT_EQ(log_.Count(host::LogLevel::Error), 0u);
    m.AddReachablePagesToPageWrapper("Z", {"A"});
    EXPECT_TRUE(
        log_.Contains(host::LogLevel::Error, "trying to add reachable pages to a page which cound not be found"));

    // Renaming walks the list in order and stops at the renamed page.
    m.RenamePageWrapper("A", "Start");
    EXPECT_EQ(m.GetNamesFromPageWrappers(), (Names{"Start", "B", "C"}));
    EXPECT_EQ(Reach(m, "B"), Set{"A"});
    m.RenamePageWrapper("C", "End");
    EXPECT_EQ(Reach(m, "B"), Set{"A"});
    // C was at position 2, so Start at 0 and B at 1 were passed on the way and Start's link took
    // the new name. A was at position 0, nothing was passed before it, and B still names A.
    EXPECT_EQ(Reach(m, "Start"), (Set{"B", "End"}));
    EXPECT_EQ(m.GetIndexOfSceneByName("End"), 2);
    EXPECT_EQ(m.GetIndexOfSceneByName("C"), -1);

    // Setting the first page moves the mark, clearing it on the page that had it.
    m.SetFirstPage("B");
    EXPECT_FALSE(m.FindPage("Start")->isFirst);
    EXPECT_TRUE(m.FindPage("B")->isFirst);

    // The given order decides position and index: Start moves from 0 to 1. Missing matches no page
    // and adds none.
    m.SetPageWrapperOrder({"End", "Start", "Missing"}); // B is not named: dropped
    EXPECT_EQ(m.GetNamesFromPageWrappers(), (Names{"End", "Start"}));
    EXPECT_EQ(m.FindPage("Start")->index, 1);
    EXPECT_EQ(m.GetPageName(0), "End");
    // An index past the end gives an empty name instead of failing.
    EXPECT_EQ(m.GetPageName(2), "");

    // Removing the first page marks page 0 as first and renumbers.
    m.SetFirstPage("End");
    m.RemoveFromPageWrapper("End");
    EXPECT_EQ(m.GetNamesFromPageWrappers(), Names{"Start"});
    EXPECT_EQ(m.FindPage("Start")->index, 0);
    EXPECT_TRUE(m.FindPage("Start")->isFirst);
    // Removing the only page leaves no page 0 to mark as first, and the list simply becomes empty.
    m.RemoveFromPageWrapper("Start");
    EXPECT_EQ(m.PageCount(), 0);

    // Reachable lists are matched to names by position. Only two are given for three names, so Z
    // ends up reaching nothing.
    m.SetPageWrappers({"X", "Y", "Z"}, {{"Y"}, {"X", "Z"}});
    EXPECT_EQ(m.GetNamesFromPageWrappers(), (Names{"X", "Y", "Z"}));
    EXPECT_TRUE(m.FindPage("X")->isFirst);
    EXPECT_FALSE(m.FindPage("Y")->isFirst);
    EXPECT_EQ(Reach(m, "Y"), (Set{"X", "Z"}));
    EXPECT_EQ(Reach(m, "Z"), Set{});
    EXPECT_EQ(m.GetPageWrappers().size(), 3u);
}

TEST_F(PageList, ThePageListIsReadFromAndWrittenToTheSceneByItsSerialisedNames) {
    auto& m = Manager(ThreePages());
    auto fields = host::GetFields(m);
    // isFirst is written out as false although the input left it out, so a saved list carries
    // every key shown here.
    EXPECT_EQ(fields["pageWrappers"][1].dump(),
              R"({"index":1,"isFirst":false,"name":"P2","reachablePages":["P1","P3"]})");
    EXPECT_EQ(fields["dontDestroyOnLoad"], false);
}

} // namespace
} // namespace PagesTest
