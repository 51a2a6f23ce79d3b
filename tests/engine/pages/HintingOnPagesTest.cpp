// The hint manager of a book main scene, handed each page by its entry steps.
#include <fstream>

#include "BookFixture.hpp"
#include "engine/hints/HintManager.hpp"
#include "engine/session/BookSession.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"

namespace PagesTest {
namespace {

using Wendle::Engine::BookSession;
using Lines = std::vector<std::string>;

// A page swipe that writes each hint into the journal.
class SwipeHintProbe : public host::Component, public Wendle::Engine::IHintable {
public:
    host::Event<>& WasInteractedWith() override { return interacted_; }
    Wendle::Engine::HintableType Type() const override { return Wendle::Engine::HintableType::PageSwipe; }
    // Always willing, so a missing hint comes from the hint manager and not from this probe.
    bool WillingToHint() const override { return true; }
    void Hint() override { Journal().push_back("swipe hint"); }

private:
    host::Event<> interacted_;
};
HOST_REGISTER_COMPONENT(SwipeHintProbe, "Test.SwipeHintProbe");

class HintingOnPages : public BookFixture {
protected:
    // Two pages; "Main" with the book, the hint manager and the page swipe.
    void WriteHintedBook() {
        // This also writes a "Main" without hinting, which the next statement overwrites; the two
        // page scenes stay. The page list below must therefore match these specs in names, order
        // and links.
        WriteBook({{"P1", {"P2"}, true}, {"P2", {"P1"}}});
        std::ofstream(folder_ / "Main.scene.json") << R"({"name": "Main", "objects": [
          {"id": 1, "name": "Book", "components": [{"id": 2, "type": "Wendle.Engine.MultipageManager", "fields": {
            "pageWrappers": [{"index": 0, "isFirst": true, "name": "P1", "reachablePages": ["P2"]},
                             {"index": 1, "isFirst": false, "name": "P2", "reachablePages": ["P1"]}]}}]},
          {"id": 3, "name": "Hints", "components": [{"id": 4, "type": "Wendle.Engine.HintManager"}]},
          {"id": 5, "name": "Page Turn", "components": [{"id": 6, "type": "Test.SwipeHintProbe"}]}]})";
    }
    // Clears the journal first, so only hints from this time span count and earlier lines are
    // lost. Calls made back to back cover adjoining spans: 9.5 and then 1 reach from 0 to 10.5
    // seconds.
    Lines HintsWithin(double seconds) {
        Journal().clear();
        runtime_->StepSeconds(seconds);
        Lines hints;
        for (auto& line : Journal())
            if (line == "swipe hint")
                hints.push_back(line);
        return hints;
    }
};

TEST_F(HintingOnPages, APageEnteredWhileHintingIsDisabledShowsNoHintsUntilTheNextEntry) {
    WriteHintedBook();
    // Set before Open, because opening the book enters the first page, and the entry is where the
    // setting takes effect.
    BookSession::HintingDisabled = true;
    Open();
    EXPECT_EQ(HintsWithin(30), Lines{});
    // Enabling hinting again does not reach the page already entered, so another 30 seconds stay
    // silent. Only the move to P2 hands the manager a page with hinting on.
    BookSession::HintingDisabled = false;
    EXPECT_EQ(HintsWithin(30), Lines{}) << "the page was entered without hinting";
    Book().NextPage();
    Settle();
    EXPECT_EQ(CurrentPageName(), "P2");
    EXPECT_EQ(HintsWithin(9.5), Lines{}) << "nothing in the first 10 s";
    // The span from 9.5 to 10.5 seconds holds the 10 second mark, and exactly one hint must fall
    // into it.
    EXPECT_EQ(HintsWithin(1), Lines{"swipe hint"});
}

} // namespace
} // namespace PagesTest
