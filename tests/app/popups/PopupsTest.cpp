// The information popup, the error overlay and its restart, the version gate and the rating request, in the
// app's interface scene.
#include "PopupsFixture.hpp"

#include "app/device/AppStorePage.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "scenes/SceneManager.hpp"
#include "ui/Graphic.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace popupstest {
namespace {

using Orlind::App::Screens::CollectionScreen;
using Orlind::App::Screens::ScreenBase;

// Drives the app's overlays through the interface scene and judges them by object paths, label
// texts, thrown errors and recorded calls. A typical test takes an overlay from Instance(), opens
// it, steps the virtual clock, taps a button by its path, steps again and only then reads the
// active state. Time moves only when a test steps it, so a check without a step before it sees
// what the call did at once. InterfacePopups loads the interface directly, Restart goes through
// the start-up scenes, and one plain test runs without any scene.
class InterfacePopups : public PopupsTest {
protected:
    // The base goes first because it sets the tablet screen and creates the event sink before the
    // scene loads. The single frame runs before a test body asks for an overlay's Instance().
    void SetUp() override {
        PopupsTest::SetUp();
        Load("Interface");
        Step();
    }
    // False has two causes: no object is found at the path, or it is inactive itself or through a
    // parent. A mistyped path therefore passes as hidden, so each path expected to be hidden
    // should also be expected visible in some other case.
    static bool Shown(const std::string& path) {
        host::SceneObject* o = host::World::Current().FindObject(path);
        return o && o->ActiveInHierarchy();
    }
    // The path must lead to an object that carries a RichTextLabel, since both lookups are
    // dereferenced directly. The tests call it only while the overlay in question is open.
    static host::RichTextLabel& Label(const std::string& path) {
        return *host::World::Current().FindObject(path)->GetComponent<host::RichTextLabel>();
    }
};

// All cases run on one popup instance, so each also shows that nothing is left over from the case
// before. After "two buttons", for example, the next case has only a first label and expects the
// second button to be hidden again.
TEST_F(InterfacePopups, OpenPopupShowsTheButtonsWithLabelsAndTheIconThatExists) {
    struct Case {
        const char* what;
        const char* icon;
        const char* oneLabel;
        const char* twoLabel;
        const char* oneIcon;
        const char* twoIcon;
        // The container is expected exactly when at least one label is given, and the content
        // catches touches in the same cases. For "only the second label" that gives container
        // true, one false, two true. The large icon is independent of the buttons and needs a
        // picture that is packaged.
        bool container, one, two, contentCatchesTouches, iconShown;
    };
    const Case cases[] = {
        {"nothing but texts", "", "", "", "", "", false, false, false, false, false},
        {"a hashtag's popup", "icon_hashtag", "", "", "", "", false, false, false, false, true},
        {"the intro's popup", "", "OK", "", "icon_checkmark", "", true, true, false, true, false},
        {"only the first label", "", "OK", "", "", "", true, true, false, true, false},
        {"only the second label", "", "", "Later", "", "", true, false, true, true, false},
        {"two buttons", "icon_checkmark", "Yes", "No", "icon_checkmark", "icon_hashtag", true, true, true, true, true},
        {"an icon that is not packaged", "no_such_picture", "OK", "", "", "", true, true, false, true, false},
        // A button icon without any label shows no button: the popup must still close on a tap.
        {"icons without labels", "", "", "", "icon_checkmark", "icon_hashtag", false, false, false, false, false},
    };
    // Starts before the loop so that the warning about the missing picture, raised in the seventh
    // case, is still there to be checked at the end.
    host::LogCapture log;
    for (const Case& c : cases) {
        PopupInfoOverlay* popup = PopupInfoOverlay::Instance();
        ASSERT_NE(popup, nullptr);
        popup->OpenPopup("A title", "A text", c.icon, c.oneLabel, c.twoLabel, c.oneIcon, c.twoIcon);
        const std::string base = "Canvas/PopupInfoOverlay/Panel/";
        EXPECT_TRUE(popup->GetObject().ActiveSelf()) << c.what;
        EXPECT_EQ(Shown(base + "Buttons"), c.container) << c.what;
        EXPECT_EQ(Shown(base + "Buttons/ButtonOne"), c.one) << c.what;
        EXPECT_EQ(Shown(base + "Buttons/ButtonTwo"), c.two) << c.what;
        // Without buttons the content must let touches through, because the tap that closes the
        // popup has to reach the background behind it.
        EXPECT_EQ(popup->popupContentGroup->raycastTarget, c.contentCatchesTouches) << c.what;
        EXPECT_EQ(Shown(base + "Icon"), c.iconShown) << c.what;
        EXPECT_EQ(Label(base + "Title").text, "A title");
        EXPECT_EQ(Label(base + "Content").text, "A text");
        if (c.one) {
            EXPECT_EQ(Label(base + "Buttons/ButtonOne/Label").text, c.oneLabel) << c.what;
            // The first character of an empty name is 0, so the right side is true only for a
            // named icon. "only the first label" follows a case with a check mark and expects no
            // sprite, so the old one has to be cleared.
            EXPECT_EQ(popup->buttonOne->buttonIcon->GetSprite() != nullptr, *c.oneIcon != 0) << c.what;
        }
        popup->Close();
        // Half a second is 32 frames of 1/64 s. The next case then starts from a popup that has
        // finished closing.
        StepSeconds(0.5);
        EXPECT_FALSE(popup->GetObject().ActiveSelf()) << c.what;
    }
    // An unknown picture costs a warning with its name and the hidden icon, while the popup itself
    // opens as usual.
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "no_such_picture"));
}

TEST_F(InterfacePopups, AButtonClosesThePopupAndWithoutButtonsATapAnywhereDoes) {
    PopupInfoOverlay* popup = PopupInfoOverlay::Instance();
    popup->OpenPopup("Welcome", "Stories to read and play", "", "OK", "", "icon_checkmark", "");
    // 0.6 s comes to 38 frames, as 38.4 plus 0.5 is cut to a whole number. This gives the popup
    // time to open before the finger goes down.
    StepSeconds(0.6);
    Tap("Canvas/PopupInfoOverlay/Panel/Content"); // the content area catches the touch
    StepSeconds(0.5);
    // Checked half a second after the tap, so a close that the tap had started would have shown by
    // now.
    EXPECT_TRUE(popup->GetObject().ActiveSelf());
    Tap("Canvas/PopupInfoOverlay/Panel/Buttons/ButtonOne");
    StepSeconds(0.5);
    EXPECT_FALSE(popup->GetObject().ActiveSelf());

    // Only the first button's icon differs between the two rounds. Neither has a label, so neither
    // has a button, and the tap on the background is the one way left for the user to close the
    // popup.
    for (const char* icon : {"", "icon_checkmark"}) {
        popup->OpenPopup("#friends", "Stories about friends", "icon_hashtag", "", "", icon, "");
        StepSeconds(0.6);
        Tap("Canvas/PopupInfoOverlay/Panel/Content"); // reaches the background, which closes it
        StepSeconds(0.5);
        EXPECT_FALSE(popup->GetObject().ActiveSelf()) << "button icon '" << icon << "'";
    }
}

TEST_F(InterfacePopups, TheErrorOverlayExplainsEachStateAndStopsTheCaller) {
    struct Case {
        ErrorOverlay::ErrorState state;
        const char* name;
        const char* text;
    };
    using S = ErrorOverlay::ErrorState;
    const Case cases[] = {
        {S::defaultState, "defaultState", "Something went wrong. Let's start again."},
        {S::notOnline, "notOnline", "We can't reach the internet. Check the connection and start again."},
        {S::couldNotLoadBooksError, "couldNotLoadBooksError", "The books could not be loaded. Let's try again."},
        {S::MemoryWarning, "MemoryWarning", "The device is running out of memory. Close other apps and start again."},
        {S::NoBookMetadataSelected, "NoBookMetadataSelected", "No book was chosen. Let's go back to the library."},
        {S::InvalidBookMetadataArray, "InvalidBookMetadataArray", "The list of books is damaged. Let's load it again."},
        {S::IncompleteLibraryCache, "IncompleteLibraryCache",
         "Some books are missing from the library. Connect to the internet and start again."},
    };
    ErrorOverlay* overlay = ErrorOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
    // A condition that holds must neither throw nor open the overlay.
    EXPECT_NO_THROW(ErrorOverlay::Assert(true, S::notOnline));
    EXPECT_FALSE(overlay->GetObject().ActiveSelf());
    for (const Case& c : cases) {
        // Hidden by hand before each case, so that the overlay found active afterwards was opened
        // by this very assertion and not by the previous one.
        overlay->GetObject().SetActive(false);
        try {
            ErrorOverlay::Assert(false, c.state);
            // Reached only when Assert returns. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "the caller went on after a failed assertion of " << c.name;
        } catch (const ErrorOverlayAssertionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("ErrorOverlay assertion failed: ") + c.name);
        }
        EXPECT_TRUE(overlay->GetObject().ActiveSelf()) << c.name;
        EXPECT_EQ(Label("Canvas/ErrorOverlay/Panel/Details").text, c.text) << c.name;
    }
    // The overlay is still open from the last case. Its heading and button label must follow the
    // new language at once, without being reopened and without a frame in between.
    ASSERT_TRUE(host::Localization::SetCurrentLanguageCode("de"));
    EXPECT_EQ(Label("Canvas/ErrorOverlay/Panel/Heading").text, "Oh nein!");
    EXPECT_EQ(Label("Canvas/ErrorOverlay/Panel/RestartButton/Label").text, "Neu starten");
}

// Uses a bare runtime with no scene loaded, so no overlay exists. A true assertion must throw too:
// the missing overlay is reported whatever the condition says, and a caller learns of it before
// its first real error.
TEST(ErrorOverlayWithoutInterface, TheCallerLearnsThatThereIsNoOverlay) {
    host::Runtime runtime;
    for (bool assertion : {true, false}) {
        try {
            ErrorOverlay::Assert(assertion, ErrorOverlay::ErrorState::notOnline);
            ADD_FAILURE() << "no error without an overlay";
        } catch (const ErrorOverlayMissingError& e) {
            EXPECT_STREQ(e.what(), "The error overlay instance does not exist");
        }
    }
}

TEST_F(InterfacePopups, TheVersionGateOpensTheStorePageStaysOpenAndClosesOnCancel) {
    // Throws away the events recorded up to now. Take() joins and clears the names, so each later
    // comparison covers exactly what happened since the call before it.
    events->Take();
    VersionGateOverlay* gate = VersionGateOverlay::Instance();
    ASSERT_NE(gate, nullptr);
    gate->Open();
    EXPECT_EQ(events->Take(), "VersionGateOpenedEvent");
    EXPECT_EQ(Label("Canvas/VersionGateOverlay/Panel/Title").text, "Time for an update");
    EXPECT_EQ(Label("Canvas/VersionGateOverlay/Panel/AcceptButton/Label").text, "Update");
    EXPECT_EQ(Label("Canvas/VersionGateOverlay/Panel/CancelButton/Label").text, "Not now");
    EXPECT_TRUE(Shown("Canvas/VersionGateOverlay/Panel/BlueMan"));
    // The tablet's diagonal is 2560 pixels, and at 264 dpi that is about 9.7 inches.
    EXPECT_FLOAT_EQ(gate->resizeOnDeviceRectTransform->GetObject().LocalScale().x, 1) << "a tablet keeps its size";
    StepSeconds(0.6);

    Tap("Canvas/VersionGateOverlay/Panel/AcceptButton");
    EXPECT_EQ(events->Take(), "VersionGateAcceptedEvent");
    // Compares the whole list, so a page opened twice by one tap would fail as well.
    EXPECT_EQ(host::Device::OpenedURLs(),
              std::vector<std::string>{"market://details?id=" + Orlind::App::AppStorePage::PackageIdentifier()});
    StepSeconds(0.5);
    EXPECT_TRUE(gate->GetObject().ActiveSelf()) << "accepting leaves the gate open";

    Tap("Canvas/VersionGateOverlay/Panel/CancelButton");
    EXPECT_EQ(events->Take(), "VersionGateCanceledEvent");
    // Tap() runs just two frames, so the gate is still sliding out here. The 0.4 s that follow, 26
    // frames, let it finish.
    EXPECT_TRUE(gate->GetObject().ActiveSelf()) << "the cancel event comes as the slide-out starts";
    StepSeconds(0.4);
    EXPECT_FALSE(gate->GetObject().ActiveSelf());
    // ActiveSelf ignores the parents, so this shows that the figure was switched off itself and is
    // not merely hidden along with the gate.
    EXPECT_FALSE(gate->blueManAnimator->ActiveSelf());

    host::Device::SetPlatformName("ios");
    host::LogCapture log;
    // Called directly because the gate is closed by now and its button cannot be tapped. The one
    // URL in the list is the earlier one, so this call has opened nothing.
    gate->Accept();
    EXPECT_EQ(host::Device::OpenedURLs().size(), 1u) << "no store link form is known there";
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "not known on the platform ios"));
}

TEST_F(InterfacePopups, OnAPhoneTheVersionGateIsShownLarger) {
    // The scene was loaded with the tablet's screen, so the scale has to be chosen after loading.
    // The phone's diagonal is about 2203 pixels, which at 440 dpi gives 5 inches.
    Phone();
    VersionGateOverlay* gate = VersionGateOverlay::Instance();
    gate->Open();
    const host::Vector3 scale = gate->resizeOnDeviceRectTransform->GetObject().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.2f);
    EXPECT_FLOAT_EQ(scale.y, 1.2f);
    EXPECT_FLOAT_EQ(scale.z, 1.2f);
}

// Keeps what the rating request asked of the policy.
class RecordingRatingController : public IRatingController {
public:
    // Calls are kept in order, with flags written as 1 or 0, so a single joined string checks
    // which calls came, with what value and in which sequence.
    std::vector<std::string> calls;
    void RegisterRatingOverlayShown() override { calls.push_back("shown"); }
    void SetStoreLinkHasBeenOpenedFromRatingRequestPopup(bool v) override {
        calls.push_back(std::string("store-opened=") + (v ? "1" : "0"));
    }
    void SetUserHasAskedNotToShowRatePopupAgain(bool v) override {
        calls.push_back(std::string("never-ask=") + (v ? "1" : "0"));
    }
    void OpenStorePageForRating() override { calls.push_back("store"); }
    void OpenDeveloperFeedbackLink() override { calls.push_back("feedback"); }
};

TEST_F(InterfacePopups, TheRatingRequestsButtonsReachThePolicyAndClose) {
    struct Case {
        const char* button;
        const char* calls;
    };
    const Case cases[] = {
        {"RateUsButton", "shown store-opened=1 store"},
        {"AskMeLaterButton", "shown"},
        {"NeverAskMeAgainButton", "shown never-ask=1"},
    };
    auto policy = std::make_shared<RecordingRatingController>();
    // Must come before Open(), which already reports "shown". For RateUsButton the tap then adds
    // "store-opened=1" and "store", in that order. The test keeps its own shared pointer to read
    // the calls.
    RatingControllerSeam::Install(policy);
    RequestRatingOverlay* overlay = RequestRatingOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
    for (const Case& c : cases) {
        policy->calls.clear();
        overlay->Open();
        StepSeconds(0.6);
        Tap(std::string("Canvas/RequestRatingOverlay/Panel/") + c.button);
        StepSeconds(0.4);
        EXPECT_EQ(hosttest::Joined(policy->calls), c.calls) << c.button;
        EXPECT_FALSE(overlay->GetObject().ActiveSelf()) << c.button;
    }
    policy->calls.clear();
    overlay->Open();
    overlay->HandleFeedbackButtonClicked();
    EXPECT_EQ(hosttest::Joined(policy->calls), "shown feedback");

    // Takes the policy away again. The capture starts before Open(), so the warning counts whether
    // opening or clicking raises it.
    RatingControllerSeam::Install(nullptr);
    host::LogCapture log;
    overlay->Open();
    overlay->HandleRateUsButtonClicked();
    StepSeconds(0.4);
    EXPECT_FALSE(overlay->GetObject().ActiveSelf()) << "without a policy the buttons still close it";
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "No rating controller is installed"));
}

// From "Preload" as the app starts: the interface loads and, after the intro, the collection screen shows. The error
// overlay's restart loads "Preload" again as the only scene; objects marked to survive and the runtime's state stay.
class Restart : public PopupsTest {};

TEST_F(Restart, TheErrorOverlaysCloseRestartsFromPreloadAndReachesTheCollectionAgain) {
    // This only begins the load; the frames run by StepUntil carry it through.
    auto start = host::SceneManager::LoadSceneAsync("Preload");
    // The intro leads on to the collection and then unloads its scene.
    ASSERT_TRUE(runtime->StepUntil([] {
        // No screen is active during the first frames, so the pointer is tested first. The order
        // of the conditions also means that Transition is looked up only once the collection is
        // showing.
        auto* s = ScreenBase::ActiveScreen();
        return s && s == CollectionScreen::Instance() && s->GetObject().ActiveInHierarchy() &&
               Orlind::App::Screens::Transition::Find()->Alpha() == 0 && !host::SceneManager::GetSceneByName("Intro");
    }));
    CollectionScreen* before = CollectionScreen::Instance();
    ASSERT_EQ(ScreenBase::ActiveScreen(), before);
    // By handle: a new screen may be made at the address of the old one.
    const host::Handle beforeHandle = before->GetHandle();
    host::SceneObject& survivor = host::World::Current().CreateObject("Survivor");
    host::DontDestroyOnLoad(survivor);
    // A Ref turns false when its object is destroyed, which lets the test ask about objects after
    // the scene change without touching freed memory.
    host::Ref<host::SceneObject> kept(&survivor);
    // A language is set before the restart so that the check at the end can tell kept state from a
    // fresh start.
    ASSERT_TRUE(host::Localization::SetCurrentLanguageCode("da"));

    EXPECT_THROW(ErrorOverlay::Assert(false, ErrorOverlay::ErrorState::couldNotLoadBooksError),
                 ErrorOverlayAssertionError);
    StepSeconds(0.6);
    // Taken before the tap, while the old overlay still exists; afterwards Instance() leads to the
    // new one.
    host::Ref<host::SceneObject> oldOverlay(&ErrorOverlay::Instance()->GetObject());
    Tap("Canvas/ErrorOverlay/Panel/RestartButton");
    Tap("Canvas/ErrorOverlay/Panel/RestartButton"); // a second tap does not restart twice
    // The intro leads on to the collection and then unloads its scene.
    ASSERT_TRUE(runtime->StepUntil([] {
        auto* s = ScreenBase::ActiveScreen();
        return s && s == CollectionScreen::Instance() && s->GetObject().ActiveInHierarchy() &&
               Orlind::App::Screens::Transition::Find()->Alpha() == 0 && !host::SceneManager::GetSceneByName("Intro");
    }));
    EXPECT_FALSE(oldOverlay) << "the old interface is gone";
    EXPECT_TRUE(kept) << "an object marked to survive scene loads survives";
    CollectionScreen* after = CollectionScreen::Instance();
    ASSERT_NE(after, nullptr);
    // The old collection screen could also meet the condition waited for above. The different
    // handle proves that the wait ended on a newly built one.
    EXPECT_FALSE(after->GetHandle() == beforeHandle);
    EXPECT_EQ(ScreenBase::ActiveScreen(), after);
    std::vector<std::string> scenes;
    for (auto* scene : host::SceneManager::LoadedScenes())
        scenes.push_back(scene->Name());
    // The names of all loaded scenes are joined, so any scene left behind would show up in the
    // string.
    EXPECT_EQ(hosttest::Joined(scenes), "Interface") << "the start-up unloads \"Preload\" and the intro its scene";
    EXPECT_EQ(host::Localization::CurrentLanguageCode(), "da") << "the runtime's state stays";
    EXPECT_FALSE(ErrorOverlay::Instance()->GetObject().ActiveSelf());
}

} // namespace
} // namespace popupstest
