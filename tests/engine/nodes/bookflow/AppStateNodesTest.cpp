/*
 * Runs small scenes through the nodes that deal with app state and compares the lines they leave
 * in the journal. A chain starts with Run or with a raised static trigger, and its marks and the
 * fixture's callbacks write the lines, so their order is the order of execution. The book session,
 * the preferences and the triggers are shared by the whole process, so a test sets the values it
 * depends on and clears the journal where earlier lines would mix in.
 */
#include <gtest/gtest.h>

#include "BookFlowFixture.hpp"
#include "engine/nodes/bookflow/AutoPlayEvent.hpp"
#include "engine/nodes/bookflow/AutoPlayEventReciever.hpp"
#include "engine/nodes/bookflow/BookOverlayActivatedListener.hpp"
#include "engine/nodes/bookflow/BookOverlayDeactivatedListener.hpp"
#include "engine/nodes/bookflow/EnteredPageListener.hpp"
#include "engine/nodes/bookflow/IsLanguageSelectedAction.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "objects/World.hpp"
#include "prefs/Prefs.hpp"
#include "scenes/SceneManager.hpp"

namespace BookFlowTests {
namespace {

using namespace Wendle::Engine;
using Lines = std::vector<std::string>;

class AppStateNodes : public BookFlowFixture {};

// The chain runs Exit, Skip, Confirm, After through andThen. The first two lines come from
// callbacks the fixture subscribes to BookSession; Confirm adds none, and "run After" shows that
// it still passes control on.
TEST_F(AppStateNodes, TheAppRequestsReachTheBookSessionAndTheObsoleteNodeDoesNothing) {
    AddScene("Nodes", R"([
      {"id": 1, "name": "Exit", "components": [{"id": 2, "type": "Wendle.Engine.ExitTitleAction",
          "fields": {"andThen": {"ref": 4}}}]},
      {"id": 3, "name": "Skip", "components": [{"id": 4, "type": "Wendle.Engine.RequestHideTitleStartScreenAction",
          "fields": {"andThen": {"ref": 6}}}]},
      {"id": 5, "name": "Confirm", "components": [{"id": 6,
          "type": "Wendle.Engine.SetTitleExitButtonConfirmationEnabledAction", "fields": {"andThen": {"ref": 8}}}]},
      {"id": 7, "name": "After", "components": [{"id": 8, "type": "Test.Mark"}]}])");
    Load("Nodes");
    Run("Exit");
    EXPECT_EQ(Journal(), (Lines{"exit requested", "hide start screen requested", "run After"}));
}

// A condition node whose branches and continuation are marks.
std::string Condition(const std::string& type, const std::string& fields = "") {
    // The text of `fields` is spliced in right after "andThen", so a non-empty value has to begin
    // with a comma. "Test" stands first because a test may reach it as the scene's first root
    // object.
    return R"([{"id": 1, "name": "Test", "components": [{"id": 2, "type": "Wendle.Engine.)" + type +
           R"(", "fields": {"yes": {"ref": 4}, "no": {"ref": 6}, "andThen": {"ref": 8})" + fields + R"(}}]},
      {"id": 3, "name": "Yes", "components": [{"id": 4, "type": "Test.Mark"}]},
      {"id": 5, "name": "No", "components": [{"id": 6, "type": "Test.Mark"}]},
      {"id": 7, "name": "After", "components": [{"id": 8, "type": "Test.Mark"}]}])";
}

TEST_F(AppStateNodes, AutoPlayModeIsOnOnlyWhenThePreferenceIsOne) {
    // Both scenes stay loaded together and both hold an object named "Test", so a lookup by object
    // name could not tell them apart. The loop therefore goes through the scene's name and its
    // first root object instead of calling Run.
    AddScene("Mode", Condition("IsAutoPlayMode"));
    AddScene("Receiver", Condition("AutoPlayEventReciever"));
    Load("Mode");
    Load("Receiver");
    struct Row {
        std::optional<int> preference;
        const char* branch;
    } rows[] = {{std::nullopt, "run No"}, {1, "run Yes"}, {0, "run No"}, {2, "run No"}, {-1, "run No"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.preference ? std::to_string(*row.preference) : "missing");
        // A missing preference is a case of its own: the key is deleted, since a value stored
        // earlier would otherwise be read.
        if (row.preference)
            host::Prefs::SetInt(PrefsKeys::AutoPlayKey, *row.preference);
        else
            host::Prefs::DeleteKey(PrefsKeys::AutoPlayKey);
        for (const char* scene : {"Mode", "Receiver"}) {
            Journal().clear();
            ActionExtensions::Do(
                host::SceneManager::GetSceneByName(scene)->RootObjects().front()->GetComponent<Action>(), nullptr);
            EXPECT_EQ(Journal(), (Lines{row.branch, "run After"})) << scene;
        }
    }
}

TEST_F(AppStateNodes, TheLanguageTestComparesTheSelectedLanguageExactly) {
    AddScene("Nodes", Condition("IsLanguageSelectedAction"));
    Load("Nodes");
    // Case and trailing spaces count: "English" and "english " both take the no branch against
    // "english".
    struct Row {
        const char* language;
        const char* selected;
        const char* branch;
    } rows[] = {
        {"german", "english", "run No"},
        {"English", "english", "run No"},
        {"english", "english", "run Yes"},
        {"english ", "english", "run No"},
        {"", "", "run Yes"},
        {"english", "", "run No"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " / " + row.selected);
        Node<IsLanguageSelectedAction>("Test").language = row.language;
        BookSession::selectedLanguage = row.selected;
        Journal().clear();
        Run("Test");
        EXPECT_EQ(Journal(), (Lines{row.branch, "run After"}));
    }
}

// Each run of the receiver subscribes it once more, so after two runs a single trigger reaches it
// twice and logs two Info entries.
TEST_F(AppStateNodes, EveryPerformOfTheReceiverAddsASubscription) {
    AddScene("Nodes", R"([
      {"id": 1, "name": "Receiver", "components": [{"id": 2, "type": "Wendle.Engine.AutoPlayEventReciever"}]},
      {"id": 3, "name": "Trigger", "components": [{"id": 4, "type": "Wendle.Engine.AutoPlayEvent",
          "fields": {"eventName": "chime", "andThen": {"ref": 6}}}]},
      {"id": 5, "name": "After", "components": [{"id": 6, "type": "Test.Mark"}]}])");
    Load("Nodes");
    Run("Trigger"); // nobody listens yet
    EXPECT_EQ(Journal(), (Lines{"run After"}));
    Run("Receiver");
    Run("Receiver");
    log_.Clear();
    Run("Trigger");
    EXPECT_EQ(log_.Count(host::LogLevel::Info), 2u) << log_.Dump();
    EXPECT_TRUE(log_.Contains(host::LogLevel::Info, "AutoPlayEvent triggered: chime")) << log_.Dump();
    EXPECT_EQ(Node<AutoPlayEventReciever>("Receiver").eventQuery, "chime");
}

TEST_F(AppStateNodes, TheReceiversSubscriptionsEndWhenItIsDestroyed) {
    // One receiver that was created, and one under an inactive object that never was, run by a listener.
    AddScene("Nodes", R"([
      {"id": 1, "name": "Receiver", "components": [{"id": 2, "type": "Wendle.Engine.AutoPlayEventReciever"}]},
      {"id": 3, "name": "Hidden", "active": false, "components": [
          {"id": 4, "type": "Wendle.Engine.EnteredPageListener", "fields": {"action": {"ref": 5}}},
          {"id": 5, "type": "Wendle.Engine.AutoPlayEventReciever"}]},
      {"id": 6, "name": "Trigger", "components": [{"id": 7, "type": "Wendle.Engine.AutoPlayEvent",
          "fields": {"eventName": "chime"}}]}])");
    Load("Nodes");
    // Two rounds over two receivers give 2 x 2 = 4 subscriptions. The hidden receiver is reached
    // by calling its listener's handler directly, which runs the action the listener refers to.
    for (int i = 0; i < 2; ++i) {
        Run("Receiver");
        Node<EnteredPageListener>("Hidden").OnEnteredPage();
    }
    EXPECT_EQ(AutoPlayEvent::OnAutoPlayEventTriggered.Count(), 4u);

    host::Destroy(&Object("Receiver"));
    host::Destroy(&Object("Hidden"));
    runtime_->Step();
    EXPECT_EQ(AutoPlayEvent::OnAutoPlayEventTriggered.Count(), 0u);
    log_.Clear();
    Run("Trigger");
    EXPECT_EQ(log_.Entries().size(), 0u) << log_.Dump();
}

// In "Main" (no multipage manager unless asked for) and on each page: a listener of the title menu's
// opening and one of its closing, each marking its object.
std::string OverlayListeners(const std::string& where, int id = 10) {
    // Uses six consecutive ids, `id` to `id` + 5, three for each object: the object, its listener
    // and its mark. They must stay clear of the ids that AddPage (1 to 3) and AddMain (1 and 2)
    // take. The result is two array elements without brackets, which the caller adds.
    auto n = [&](int k) { return std::to_string(id + k); };
    return R"({"id": )" + n(0) + R"(, "name": "Opened in )" + where + R"(", "components": [
          {"id": )" +
           n(1) + R"(, "type": "Wendle.Engine.BookOverlayActivatedListener", "fields": {"action": {"ref": )" + n(2) +
           R"(}}},
          {"id": )" +
           n(2) + R"(, "type": "Test.Mark"}]},
      {"id": )" +
           n(3) + R"(, "name": "Closed in )" + where + R"(", "components": [
          {"id": )" +
           n(4) + R"(, "type": "Wendle.Engine.BookOverlayDeactivatedListener", "fields": {"action": {"ref": )" + n(5) +
           R"(}}},
          {"id": )" +
           n(5) + R"(, "type": "Test.Mark"}]})";
}

TEST_F(AppStateNodes, TheTitleMenuStartsTheListenersOfTheMainSceneAndTheCurrentPage) {
    AddPage("P1", "[" + OverlayListeners("P1") + "]");
    AddPage("P2", "[" + OverlayListeners("P2") + "]");
    AddMain({"P1", "P2"}, "[" + OverlayListeners("Main", 20) + "]");
    Load("Main");
    Book().NextPage();
    Settle();
    Journal().clear();
    // P1 is loaded beside P2, with its content hidden: its listeners receive nothing.
    BookOverlayActivatedListener::BookOverlayActivatedExternalTrigger.Raise();
    // Main's listener comes first, then the current page's. Each opening mark is followed by an
    // event with page number 1, the index of P2; the closing below reports no event.
    EXPECT_EQ(Journal(),
              (Lines{"run Opened in Main", "OverlayOpenedEvent 1", "run Opened in P2", "OverlayOpenedEvent 1"}));
    Journal().clear();
    BookOverlayDeactivatedListener::BookOverlayDeactivatedExternalTrigger.Raise();
    EXPECT_EQ(Journal(), (Lines{"run Closed in Main", "run Closed in P2"}));

    // A disabled listener receives nothing until it is enabled again.
    auto& main = Node<BookOverlayActivatedListener>("Opened in Main");
    // Enabling the listener again puts it behind P2's. The first raise reaches P2 alone, the
    // second P2 and then Main: three runs of two lines each, six lines in all.
    main.SetEnabled(false);
    Journal().clear();
    BookOverlayActivatedListener::BookOverlayActivatedExternalTrigger.Raise();
    main.SetEnabled(true);
    BookOverlayActivatedListener::BookOverlayActivatedExternalTrigger.Raise();
    EXPECT_EQ(Journal(), (Lines{"run Opened in P2", "OverlayOpenedEvent 1", "run Opened in P2", "OverlayOpenedEvent 1",
                                "run Opened in Main", "OverlayOpenedEvent 1"}));
}

// First receives the trigger before Second, and its action hides Second while the same Raise is
// still under way. Second must then be skipped although it was active when Raise began.
// Test.SetActive writes nothing, so an empty journal means that Second's mark did not run.
TEST_F(AppStateNodes, AListenerHiddenByAnEarlierChainOfTheSameOpeningReceivesNothing) {
    AddScene("Nodes", R"([
      {"id": 1, "name": "First", "components": [
          {"id": 2, "type": "Wendle.Engine.BookOverlayDeactivatedListener", "fields": {"action": {"ref": 3}}},
          {"id": 3, "type": "Test.SetActive", "fields": {"target": {"ref": 4}, "active": false}}]},
      {"id": 4, "name": "Second", "components": [
          {"id": 5, "type": "Wendle.Engine.BookOverlayDeactivatedListener", "fields": {"action": {"ref": 6}}},
          {"id": 6, "type": "Test.Mark"}]}])");
    Load("Nodes");
    BookOverlayDeactivatedListener::BookOverlayDeactivatedExternalTrigger.Raise();
    EXPECT_EQ(Journal(), Lines{});
}

// With no pages AddMain leaves out the multipage manager, so there is no page to report. The chain
// still runs; the event carries page number -1, which fails Validate, and JournalSink adds
// "refused".
TEST_F(AppStateNodes, InABookWithoutAMultipageManagerTheOpeningIsReportedWithoutAPageAndRefused) {
    AddMain({}, "[" + OverlayListeners("Main") + "]");
    Load("Main");
    BookOverlayActivatedListener::BookOverlayActivatedExternalTrigger.Raise();
    EXPECT_EQ(Journal(), (Lines{"run Opened in Main", "OverlayOpenedEvent -1 refused"}));
}

} // namespace
} // namespace BookFlowTests
