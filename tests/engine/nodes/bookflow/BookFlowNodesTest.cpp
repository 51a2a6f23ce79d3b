/*
 * Checks what the book flow nodes say about themselves and how their settings are read, without
 * following a page turn. The first test compares static node info with a table and the component
 * registry; the others load a page scene made by the fixture and look at texts, minimum versions,
 * validation messages, field names and linked pages. Several tests share one scene text that holds
 * every node type, and they change the loaded nodes in place, which leaves the text as it was for
 * the next load.
 */
#include <gtest/gtest.h>

#include "BookFlowFixture.hpp"
#include "engine/nodes/bookflow/AutoPlayEvent.hpp"
#include "engine/nodes/bookflow/AutoPlayEventReciever.hpp"
#include "engine/nodes/bookflow/BookOverlayActivatedListener.hpp"
#include "engine/nodes/bookflow/BookOverlayDeactivatedListener.hpp"
#include "engine/nodes/bookflow/EnteredPageListener.hpp"
#include "engine/nodes/bookflow/ExitTitleAction.hpp"
#include "engine/nodes/bookflow/ExitedPageListener.hpp"
#include "engine/nodes/bookflow/GoToNextPageAction.hpp"
#include "engine/nodes/bookflow/GoToPageAction.hpp"
#include "engine/nodes/bookflow/GoToPreviousPageAction.hpp"
#include "engine/nodes/bookflow/GoToSceneAction.hpp"
#include "engine/nodes/bookflow/IsAutoPlayMode.hpp"
#include "engine/nodes/bookflow/IsLanguageSelectedAction.hpp"
#include "engine/nodes/bookflow/RequestHideTitleStartScreenAction.hpp"
#include "engine/nodes/bookflow/RequestTitleEndScreenAction.hpp"
#include "engine/nodes/bookflow/SetTitleExitButtonConfirmationEnabledAction.hpp"
#include "engine/pages/PageUtility.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneFile.hpp"

namespace BookFlowTests {
namespace {

using namespace Wendle::Engine;

// Returns a reference, and Row stores it as one, so the info has to live on after this call: the
// loop reads it once the whole table is built.
template <class T> const NodeInfo& InfoOf() {
    return T::StaticInfo();
}

// Needs no runtime, because the info is static and the registry is filled by registration, not by
// loading a scene. Of the 16 rows, the four listeners keep their default label and the other
// twelve suppress it.
TEST(BookFlowNodes, TitlesCategoriesAndRegisteredNames) {
    struct Row {
        const NodeInfo& info;
        const char* name;
        const char* title;
        const char* category;
        bool suppressDefaultLabel;
    } rows[] = {
        {InfoOf<GoToNextPageAction>(), "GoToNextPageAction", "Go to Next Page", "Book Flow", true},
        {InfoOf<GoToPreviousPageAction>(), "GoToPreviousPageAction", "Go to Previous Page", "Book Flow", true},
        {InfoOf<GoToSceneAction>(), "GoToSceneAction", "Go to Page", "Book Flow", true},
        {InfoOf<GoToPageAction>(), "GoToPageAction", "Go to Page(animated)", "Obsolete", true},
        {InfoOf<RequestTitleEndScreenAction>(), "RequestTitleEndScreenAction", "Go To Title End Screen", "Book Flow",
         true},
        {InfoOf<ExitTitleAction>(), "ExitTitleAction", "Request Exit Book", "Book Flow", true},
        {InfoOf<RequestHideTitleStartScreenAction>(), "RequestHideTitleStartScreenAction",
         "Request to Skip Title Start Screen", "Book Flow", true},
        {InfoOf<SetTitleExitButtonConfirmationEnabledAction>(), "SetTitleExitButtonConfirmationEnabledAction",
         "Enable or Disable Exit Buttom Confirmation (Obsolete)", "Obsolete", true},
        {InfoOf<IsAutoPlayMode>(), "IsAutoPlayMode", "Is AutoPlay Mode", "AutoPlay", true},
        {InfoOf<IsLanguageSelectedAction>(), "IsLanguageSelectedAction", "Is Language Selected?", "Localization", true},
        {InfoOf<AutoPlayEvent>(), "AutoPlayEvent", "Trigger AutoPlay Event", "AutoPlay", true},
        {InfoOf<AutoPlayEventReciever>(), "AutoPlayEventReciever", "AutoPlay Event Reciever", "AutoPlay", true},
        {InfoOf<EnteredPageListener>(), "EnteredPageListener", "When the page is Opened and Ready", "Book Flow", false},
        {InfoOf<ExitedPageListener>(), "ExitedPageListener", "When Another Page is Entered", "Book Flow", false},
        {InfoOf<BookOverlayActivatedListener>(), "BookOverlayActivatedListener", "When Book Overlay is Activated",
         "App", false},
        {InfoOf<BookOverlayDeactivatedListener>(), "BookOverlayDeactivatedListener", "When Book Overlay is Deactivated",
         "App", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The STREQ form compares the characters; EXPECT_EQ on two `const char*` values would
        // compare addresses. The text must match exactly, spelling included.
        EXPECT_STREQ(row.info.title, row.title);
        EXPECT_STREQ(row.info.category, row.category);
        EXPECT_EQ(row.info.suppressDefaultLabel, row.suppressDefaultLabel);
        // Scene files name a node by this prefixed string, so changing a registered name would
        // stop existing scenes from finding their node type.
        EXPECT_NE(host::ComponentRegistry::Find(std::string("Wendle.Engine.") + row.name), nullptr);
    }
}

// GoogleTest allows one fixture class per suite, so the tests that need a runtime cannot join the
// BookFlowNodes suite of the plain TEST above.
class BookFlowNodesTest : public BookFlowFixture {};

// One scene file holding every node of the book flow, configured, read as a book would be.
const char* kEveryNode = R"([
  {"id": 10, "name": "Next", "components": [{"id": 11, "type": "Wendle.Engine.GoToNextPageAction"}]},
  {"id": 12, "name": "Previous", "components": [{"id": 13, "type": "Wendle.Engine.GoToPreviousPageAction"}]},
  {"id": 14, "name": "Scene", "components": [{"id": 15, "type": "Wendle.Engine.GoToSceneAction",
      "fields": {"sceneName": "Pond"}}]},
  {"id": 16, "name": "Animated", "components": [{"id": 17, "type": "Wendle.Engine.GoToPageAction",
      "fields": {"pageName": "Owl Tree", "animationName": "fade", "animationTime": 1.5}}]},
  {"id": 18, "name": "End", "components": [{"id": 19, "type": "Wendle.Engine.RequestTitleEndScreenAction"}]},
  {"id": 20, "name": "Exit", "components": [{"id": 21, "type": "Wendle.Engine.ExitTitleAction"}]},
  {"id": 22, "name": "Skip", "components": [{"id": 23, "type": "Wendle.Engine.RequestHideTitleStartScreenAction"}]},
  {"id": 24, "name": "Confirm", "components": [{"id": 25,
      "type": "Wendle.Engine.SetTitleExitButtonConfirmationEnabledAction"}]},
  {"id": 26, "name": "AutoPlay", "components": [{"id": 27, "type": "Wendle.Engine.IsAutoPlayMode"}]},
  {"id": 28, "name": "Language", "components": [{"id": 29, "type": "Wendle.Engine.IsLanguageSelectedAction",
      "fields": {"language": "german"}}]},
  {"id": 30, "name": "Trigger", "components": [{"id": 31, "type": "Wendle.Engine.AutoPlayEvent",
      "fields": {"eventName": "chime"}}]},
  {"id": 32, "name": "Receiver", "components": [{"id": 33, "type": "Wendle.Engine.AutoPlayEventReciever"}]},
  {"id": 34, "name": "Entered", "components": [{"id": 35, "type": "Wendle.Engine.EnteredPageListener"}]},
  {"id": 36, "name": "Exited", "components": [{"id": 37, "type": "Wendle.Engine.ExitedPageListener"}]},
  {"id": 38, "name": "Opened", "components": [{"id": 39, "type": "Wendle.Engine.BookOverlayActivatedListener"}]},
  {"id": 40, "name": "Closed", "components": [{"id": 41, "type": "Wendle.Engine.BookOverlayDeactivatedListener"}]}
])";

TEST_F(BookFlowNodesTest, TextFormsAndMinimumVersions) {
    // The ids in the shared text run from 10 to 41, clear of the 1 to 3 that AddPage uses. None of
    // its objects names a parent, so all of them end up under the page's "Root".
    AddPage("Nodes", kEveryNode);
    Load("Nodes");
    struct Row {
        const char* object;
        std::string text;
    } rows[] = {
        {"Next", "Go to next page"},
        {"Previous", "Go to previous page"},
        {"Scene", "Go to page: \"Pond\""},
        {"Animated", "Go to page: \"Owl Tree\""},
        {"End", "Request that the app overlays the title end screen"},
        {"Exit", "Request Exit Book"},
        {"Skip", "Request that the app skips the title start screen"},
        {"Confirm", "Obsolete. Will do nothing"},
        {"AutoPlay", "Is the AutoPlay mode enabled?"},
        {"Language", "Is german selected?"},
        {"Trigger", "Trigger \"chime\""},
        {"Receiver", "Is the AutoPlay mode enabled? "},
        {"Entered", "When the page is Opened and Ready"},
        {"Exited", "When Another Page is Entered and This One Goes Away"},
        {"Opened", "When Book Overlay is Activated"},
        {"Closed", "When Book Overlay is Deactivated"},
    };
    using V = BookMetadata::EngineVersion;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        // Each object in the shared text carries a single component, so asking for the common base
        // type finds the node meant by the row, whatever its class.
        RuntimeNode& node = Node<RuntimeNode>(row.object);
        EXPECT_EQ(node.ToString(), row.text);
        // The base rule, except the language test, which needs 0.27 whatever its label.
        bool language = std::string(row.object) == "Language";
        EXPECT_EQ(node.GetMinimumVersion(), language ? V(0, 27) : V(0, 0));
        // A label raises the minimum from 0.0 to 0.19, but a label of one space does not count as
        // a label and brings it back to 0.0. The language test stays at 0.27 throughout, since
        // that is already above what a label needs.
        node.label = "a";
        EXPECT_EQ(node.GetMinimumVersion(), language ? V(0, 27) : V(0, 19));
        node.label = " ";
        EXPECT_EQ(node.GetMinimumVersion(), language ? V(0, 27) : V(0, 0));
    }

    // Empty names read as no page; the receiver shows the last event it received.
    Node<GoToSceneAction>("Scene").sceneName.clear();
    Node<GoToPageAction>("Animated").pageName.clear();
    EXPECT_EQ(Node<GoToSceneAction>("Scene").ToString(), "Go to page: \"(no page)\"");
    EXPECT_EQ(Node<GoToPageAction>("Animated").ToString(), "Go to page: \"(no page)\"");
    // The text ends in a space before any event has come in, and the event name is added straight
    // after it. Setting `eventQuery` by hand shows this without a trigger.
    Node<AutoPlayEventReciever>("Receiver").eventQuery = "chime";
    EXPECT_EQ(Node<AutoPlayEventReciever>("Receiver").ToString(), "Is the AutoPlay mode enabled? chime");

    // The fields read from the file.
    auto& animated = Node<GoToPageAction>("Animated");
    EXPECT_EQ(animated.animationName, "fade");
    EXPECT_FLOAT_EQ(animated.animationTime, 1.5f);
    // Checked last, so it covers both the loading of the scene and everything done to the nodes
    // since: no field in the shared text may cause a warning.
    EXPECT_EQ(log_.Count(host::LogLevel::Warning), 0u) << log_.Dump();
}

// Validation looks at the text alone. "Pond" passes although no scene of that name has been added,
// and a single space passes too, so neither the existence of the page nor blank text is checked.
TEST_F(BookFlowNodesTest, TheNamedPageNodesRequireAPageName) {
    AddPage("Nodes", kEveryNode);
    Load("Nodes");
    struct Row {
        std::string name;
        std::string error;
    } rows[] = {{"", "No page is selected"}, {"Pond", ""}, {" ", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.name + "'");
        auto& scene = Node<GoToSceneAction>("Scene");
        auto& animated = Node<GoToPageAction>("Animated");
        scene.sceneName = row.name;
        animated.pageName = row.name;
        // The two nodes have different classes, and the braced list needs one element type; the
        // casts to the shared base provide it.
        for (RuntimeNode* node : {static_cast<RuntimeNode*>(&scene), static_cast<RuntimeNode*>(&animated)}) {
            // Old messages are planted first. Without them a validation that never clears its
            // boxes would look the same as one that does, because a freshly loaded node may have
            // nothing in them.
            node->warningBoxMessage = "old warning";
            node->errorBoxMessage = "old error";
        }
        scene.OnValidate();
        animated.OnValidate();
        for (RuntimeNode* node : {static_cast<RuntimeNode*>(&scene), static_cast<RuntimeNode*>(&animated)}) {
            EXPECT_EQ(node->warningBoxMessage, "") << node->DebugName();
            EXPECT_EQ(node->errorBoxMessage, row.error) << node->DebugName();
        }
    }
}

// Six field sets are tried on both page turn nodes, which makes twelve objects with two ids each.
// Names follow the ids from N10 to N32, so the row with "animate": true alone, third in the table,
// is found in N18 (next) and N20 (previous).
TEST_F(BookFlowNodesTest, SwipeIsReadUnderItsFormerNameAnimateToo) {
    struct Row {
        const char* fields;
        bool swipe;
    } rows[] = {
        {R"({})", false},
        {R"({"swipe": true})", true},
        {R"({"animate": true})", true},
        {R"({"animate": false})", false},
        // Both: the current name wins.
        {R"({"swipe": false, "animate": true})", false},
        {R"({"swipe": true, "animate": false})", true},
    };
    int id = 10;
    std::string objects = "[";
    for (const Row& row : rows)
        for (const char* type : {"GoToNextPageAction", "GoToPreviousPageAction"}) {
            // The comma goes before every object except the first, which is the one with id 10.
            objects += (id > 10 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "name": "N)" +
                       std::to_string(id) + R"(", "components": [{"id": )" + std::to_string(id + 1) +
                       R"(, "type": "Wendle.Engine.)" + type + R"(", "fields": )" + row.fields + "}]}";
            id += 2;
        }
    AddPage("Nodes", objects + "]");
    Load("Nodes");
    EXPECT_EQ(log_.Count(host::LogLevel::Warning), 0u) << log_.Dump(); // "animate" is no unknown field
    // The second pass must walk the rows and types in the order of the first, with the same step
    // of 2, because the object's name is the only link between a node and its row. Here `i` is 0
    // for the next node and 1 for the previous one.
    id = 10;
    for (const Row& row : rows)
        for (int i = 0; i < 2; ++i, id += 2) {
            SCOPED_TRACE(std::string(row.fields) + (i ? " previous" : " next"));
            // PageTurnAction is the type through which both nodes are reached, so one check of
            // `swipe` serves the two classes.
            auto& node = Node<PageTurnAction>("N" + std::to_string(id));
            EXPECT_EQ(node.swipe, row.swipe);
            // Written under the current name only.
            host::Json written = host::GetFields(node);
            // The fallback is the opposite of the expected value, so a missing "swipe" key fails
            // the check instead of passing by chance.
            EXPECT_EQ(written.value("swipe", !row.swipe), row.swipe);
            EXPECT_FALSE(written.contains("animate"));
        }
}

TEST_F(BookFlowNodesTest, ThePageNodesLinkTheirPagesForTheReachableSets) {
    AddPage("Nodes", kEveryNode);
    Load("Nodes");
    // The search for links gets the content root, which is where AddPage hung the nodes. The
    // assertion ends the test if it is missing, before a null pointer is passed on.
    host::SceneObject* root = Object("Page").Find("Root");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> pages = {"Cover", "Meadow", "Pond", "Owl Tree", "Attic"};
    // From index 1, Meadow, the pages are the neighbours Cover and Pond, plus Owl Tree, named by
    // the GoToPageAction. Pond is also named by the GoToSceneAction, but a set holds it once. From
    // index 0 there is no previous page, so Meadow, Pond and Owl Tree remain. Attic is in neither
    // set, since no node names it and it is not next to either page.
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 1, root), (std::set<std::string>{"Cover", "Pond", "Owl Tree"}));
    EXPECT_EQ(PageUtility::GetReachablePages(pages, 0, root), (std::set<std::string>{"Meadow", "Pond", "Owl Tree"}));
}

} // namespace
} // namespace BookFlowTests
