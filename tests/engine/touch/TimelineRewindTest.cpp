/*
 * Plays one timeline on three directors, two under a page and one outside it, and checks that
 * rewinding the page stops and zeroes its own two and leaves the third running.
 */
#include "TouchFixture.hpp"
#include "animation/PlayableDirector.hpp"
#include "animation/TimelineAsset.hpp"
#include "engine/pages/Page.hpp"
#include "engine/pages/PageHooks.hpp"

using namespace Wendle::Engine;

namespace TouchTests {
namespace {

class TimelineRewindTest : public TouchFixture {};

TEST_F(TimelineRewindTest, LeavingAPageRewindsEveryDirectorUnderIt) {
    auto& root = page->Object("Page");
    auto& pageComponent = page->Add<Page>(root);
    auto& content = page->Object("Root", &root);
    auto timeline = std::make_shared<host::TimelineAsset>();
    timeline->duration = 2;
    std::vector<host::PlayableDirector*> directors;
    // One director hangs under the content itself and one a level deeper, so a rewind that looked
    // at direct children alone would miss it.
    for (auto* parent : {&content, &page->Object("Hidden", &content, false)}) {
        auto& d = page->Add<host::PlayableDirector>(page->Object("Wave", parent));
        d.SetTimeline(timeline);
        directors.push_back(&d);
    }
    auto& elsewhere = page->Add<host::PlayableDirector>(page->Object("Elsewhere"));
    elsewhere.SetTimeline(timeline);
    page->Build();
    for (auto* d : {directors[0], directors[1], &elsewhere})
        d->Play();
    // A quarter of the timeline, so without the rewind the directors would still be playing at a
    // time above 0.
    runtime->StepSeconds(0.5);

    PageHooks::RewindTimelines(pageComponent);
    for (auto* d : directors) {
        EXPECT_FALSE(d->IsPlaying());
        EXPECT_EQ(d->Time(), 0);
    }
    EXPECT_TRUE(elsewhere.IsPlaying());
}

} // namespace
} // namespace TouchTests
