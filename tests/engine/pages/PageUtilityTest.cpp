/*
 * Builds small scenes in memory and checks what the page helpers say about them: which page holds
 * an object or a scene, what a newly created page contains, and which pages a reader can get to
 * from a given one. The tests call the static helpers straight on scene objects, so no book is
 * opened or turned. Two probe components supply a link and a swipe source through their interfaces
 * alone. The reachability test keeps adding links to a scene that is already built, so its
 * expectations build on one another in order.
 */
#include <gtest/gtest.h>

#include "BookFixture.hpp"
#include "engine/cameras/PageCameraViewport.hpp"
#include "engine/pages/IPageLink.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageUtility.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneFile.hpp"
#include "scenes/SceneManager.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::IPageLink;
using Wendle::Engine::Page;
using Wendle::Engine::PageUtility;
using Set = std::set<std::string>;

// The target is kept as text so that a test can set it by field name while adding the component. A
// probe given only a pageName is a named link, since that is the default.
class LinkProbe : public host::Component, public IPageLink {
public:
    std::string target = "NamedPage";
    std::string pageName;
    Target LinkTarget() const override {
        // Text that matches neither relative target, a misspelling included, counts as a named
        // page.
        return target == "NextPage"       ? Target::NextPage
               : target == "PreviousPage" ? Target::PreviousPage
                                          : Target::NamedPage;
    }
    std::string LinkedPageName() const override { return pageName; }
    void Fields(host::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("pageName", pageName);
    }
};
HOST_REGISTER_COMPONENT(LinkProbe, "Test.LinkProbe");

// Needs no members: being found as a swipe source is what the swiping cases rest on.
class SwipeProbe : public host::Component, public Wendle::Engine::IPageSwipeSource {};
HOST_REGISTER_COMPONENT(SwipeProbe, "Test.SwipeProbe");

class PageUtilities : public BookFixture {
protected:
    void SetUp() override { StartRuntime(); }
};

TEST_F(PageUtilities, FindsThePageOfAnObjectAndOfAScene) {
    host::SceneBuilder a("A");
    auto& page = a.Add<Page>(a.Object("Page"));
    auto& root = a.Object("Root", &page.GetObject());
    // Two levels below the page and inactive, so the lookup has to climb through parents and may
    // not skip objects that are switched off.
    auto& leaf = a.Object("Leaf", &root, /*active*/ false);
    // Shares the scene with the page but does not sit under it; the lookup goes by ancestry, so it
    // has no containing page.
    auto& loose = a.Object("Loose");
    page.contentRoot = &root;
    host::Scene& sceneA = a.Build();
    host::SceneBuilder b("B");
    auto& other = b.Add<Page>(b.Object("Other"));
    auto& elsewhere = b.Object("Elsewhere");
    b.Build();

    EXPECT_EQ(PageUtility::GetContainingPage(&leaf), &page);
    EXPECT_EQ(PageUtility::GetContainingPage(&loose), nullptr);
    EXPECT_EQ(PageUtility::GetContainingPage(nullptr), nullptr);
    EXPECT_EQ(PageUtility::GetPageFromScene(&sceneA), &page);
    EXPECT_EQ(PageUtility::GetPageFromScene(nullptr), nullptr);
    EXPECT_EQ(PageUtility::GetOpenPage(), &page);
    // The open page follows the active scene: switching to B changes the answer although A stays
    // loaded.
    host::SceneManager::SetActiveScene(other.GetObject().GetScene());
    EXPECT_EQ(PageUtility::GetOpenPage(), &other);

    EXPECT_TRUE(PageUtility::AreObjectsOnSamePage(&leaf, &root));
    EXPECT_FALSE(PageUtility::AreObjectsOnSamePage(&leaf, &other.GetObject()));
    // Neither object has a page, and that counts as the same page even across two scenes.
    EXPECT_TRUE(PageUtility::AreObjectsOnSamePage(&loose, &elsewhere));
    // The name comes from the scene, not from the object, which is called "Page".
    EXPECT_EQ(page.Name(), "A");
}

TEST_F(PageUtilities, ContentSwitchesOnAndOffWithItsViewport) {
    host::SceneBuilder a("A");
    auto& page = a.Add<Page>(a.Object("Page"));
    auto& root = a.Object("Root", &page.GetObject());
    // The viewport is not a child of the content root, so hiding the root would not hide it; the
    // page has to switch it separately.
    auto& viewport = a.Add<Wendle::Engine::PageCameraViewport>(a.Object("Viewport"));
    page.contentRoot = &root;
    page.pageCameraViewport = &viewport;
    a.Build();
    page.DisableContent();
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_FALSE(viewport.GetObject().ActiveSelf());
    page.EnableContent();
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_TRUE(viewport.GetObject().ActiveSelf());
    // Content already shown (or hidden) leaves the viewport alone.
    viewport.GetObject().SetActive(false);
    page.EnableContent();
    EXPECT_FALSE(viewport.GetObject().ActiveSelf());
}

TEST_F(PageUtilities, CreatePageMakesAPageWithItsRoot) {
    host::SceneObject& made = PageUtility::CreatePage("Forest");
    EXPECT_EQ(made.Name(), "Forest");
    auto* page = made.GetComponent<Page>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Content(), nullptr);
    EXPECT_EQ(page->Content()->Name(), "Root");
    EXPECT_EQ(page->Content()->Parent(), &made);
}

TEST_F(PageUtilities, ReachablePagesComeFromThePageLinksAndFromSwiping) {
    const std::vector<std::string> pages = {"P1", "P2", "P3"};
    host::SceneBuilder b("P2");
    auto& root = b.Object("Root");
    auto& hidden = b.Object("Hidden", &root, /*active*/ false);
    // A link on an inactive object still counts, which is how P1 gets into the sets below.
    b.Add<LinkProbe>(hidden, {{"pageName", "P1"}});
    b.Add<LinkProbe>(root, {{"pageName", "Book End Page"}});
    // This name is not in the page list, so it is dropped, while the end page is kept although the
    // list lacks it too.
    b.Add<LinkProbe>(root, {{"pageName", "Nowhere"}});
    b.Build();
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 1, &root), (Set{"P1", "Book End Page"}));

    b.Add<LinkProbe>(root, {{"target", "NextPage"}});
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 1, &root), (Set{"P1", "P3", "Book End Page"}));
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 2, &root), (Set{"P1", "Book End Page"})); // no next page
    // At index 0 this link adds nothing and the next-page link gives P2. P1 is still there through
    // its named link, although it is the current page itself.
    b.Add<LinkProbe>(root, {{"target", "PreviousPage"}});
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 0, &root), (Set{"P1", "P2", "Book End Page"}));

    // Swiping reaches both neighbours from any page.
    host::SceneBuilder main("Main");
    // The swipe source sits in a different scene from the root passed in, so it is looked for
    // beyond that root.
    main.Add<SwipeProbe>(main.Object("Swipe"));
    main.Build();
    host::SceneBuilder empty("P3");
    auto& bare = empty.Object("Root");
    empty.Build();
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 1, &bare), (Set{"P1", "P3"}));
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 0, &bare), Set{"P2"});
    // Without a root there are no links to gather, but the swiping neighbour is still reported.
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 2, nullptr), Set{"P2"});
}

} // namespace
} // namespace PagesTest
