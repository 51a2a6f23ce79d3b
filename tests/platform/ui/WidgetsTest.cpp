/*
 * Checks toggles, buttons, input fields, images, canvas groups and drop-downs through their public
 * calls and, for some, simulated finger taps. The tests of events subscribe listeners that count
 * or log calls, act on the widget, then compare the whole log, so a missing, extra or misplaced
 * notification fails. Tests that tap need an event system, a canvas with a raycaster and an Image
 * on the target, and they step the runtime after each finger change so that it is handled.
 */
#include "UiFixture.hpp"
#include "input/Input.hpp"
#include "ui/Canvas.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Dropdown.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/InputField.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/Toggle.hpp"
#include "ui/widgets/ToggleGroup.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

// Setters run in one sequence against a shared log. The loose toggle adds only L+, its silent
// reset adds nothing, and switching T2 on adds two entries.
TEST_F(UiTest, TogglesNotifyOnlyOnAChangeAndGroupsKeepOneOn) {
    auto& root = MakeRect("Root");
    auto& group = Add<ToggleGroup>(root);
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto& r = MakeRect("T" + std::to_string(i), root);
        // Only T1 starts on. The final log has no T1+, so an initial state set from fields must
        // not count as a change.
        auto& t = Add<Toggle>(r, {{"group", RefTo(&group)}, {"isOn", i == 1}});
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs, while the log is shared by reference.
        t.onValueChanged.Subscribe(
            [&changes, i](bool on) { changes.push_back("T" + std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    auto& loose = Add<Toggle>(MakeRect("Loose", root));
    loose.onValueChanged.Subscribe([&changes](bool on) { changes.push_back(on ? "L+" : "L-"); });
    Build();
    runtime->Step();

    loose.SetIsOn(false); // already off
    loose.SetIsOn(true);
    loose.SetIsOn(true);
    loose.SetIsOnWithoutNotify(false);
    toggles[1]->SetIsOn(true);  // already on
    toggles[2]->SetIsOn(true);  // turns T1 off
    toggles[2]->SetIsOn(false); // the only one on in a group that does not allow switching off
    // The order matters too: the group switches the old toggle off before the new one reports that
    // it is on.
    EXPECT_EQ(hosttest::Joined(changes), "L+ T1- T2+");
    EXPECT_FALSE(loose.IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    ASSERT_EQ(group.ActiveToggles().size(), 1u);

    // With switching off allowed, the last active toggle may go off and leave the group empty.
    group.allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());
}

// Of five taps and one direct press, only the first and last taps count. Each attempt between them
// is blocked by a different switch: the button's own flag, its canvas group or its enabled state.
TEST_F(UiTest, ButtonsClickOnlyWhileInteractable) {
    auto& canvas = MakeRect("Canvas");
    Add<Canvas>(canvas);
    Add<GraphicRaycaster>(canvas);
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    // Stretched anchors with a zero size delta make the button fill the canvas, so the tap at (10,
    // 10) lands on it.
    auto& r = MakeRect("Button", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Add<Image>(r);
    auto& button = Add<Button>(r);
    // The group sits on the canvas, above the button, so its flag has to reach the button through
    // the hierarchy.
    auto& group = Add<CanvasGroup>(canvas);
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Build();
    // Press and release get a frame each, so the event system sees the finger down before it sees
    // it lifted.
    auto tap = [&] {
        Input::FingerDown(3, {10, 10});
        runtime->Step();
        Input::FingerUp(3, {10, 10});
        runtime->Step();
    };
    tap();
    button.SetInteractable(false);
    tap();
    // A press from code skips the pointer path but must still respect the interactable flag.
    button.Press();
    button.SetInteractable(true);
    group.interactable = false;
    tap();
    group.interactable = true;
    button.SetEnabled(false);
    tap();
    button.SetEnabled(true);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, InputFieldsChangeOnlyOnARealChangeAndTakeTypingWhileFocused) {
    auto& canvas = MakeRect("Canvas");
    Add<Canvas>(canvas);
    Add<GraphicRaycaster>(canvas);
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    // The field covers the lower half of the screen, y 0 to 300, which puts the tap at (400, 100)
    // inside it.
    auto& r = MakeRect("Field", canvas, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0.5}}, {"sizeDelta", {0, 0}}});
    Add<Image>(r);
    auto& label = Add<RichTextLabel>(MakeRect("Text", r));
    auto& hint = Add<RichTextLabel>(MakeRect("Placeholder", r), {{"text", "Search"}});
    // The label and hint are made before the field because its fields refer to them.
    auto& field =
        Add<InputField>(r, {{"characterLimit", 6}, {"textComponent", RefTo(&label)}, {"placeholder", RefTo(&hint)}});
    auto& other = Add<InputField>(MakeRect("Other", canvas));
    std::vector<std::string> events;
    field.onValueChanged.Subscribe([&](const std::string& t) { events.push_back("change " + t); });
    field.onSelect.Subscribe([&](const std::string&) { events.push_back("select"); });
    field.onEndEdit.Subscribe([&](const std::string& t) { events.push_back("end " + t); });
    Build();
    runtime->Step();
    EXPECT_TRUE(hint.GetObject().ActiveSelf());

    EXPECT_FALSE(field.TypeCharacter("x")) << "not focused yet";
    Input::FingerDown(0, {400, 100}); // a tap on the field selects it and opens the keyboard
    runtime->Step();
    Input::FingerUp(0, {400, 100});
    runtime->Step();
    EXPECT_EQ(InputField::Selected(), &field);
    EXPECT_TRUE(InputField::KeyboardVisible());
    // The limit counts UTF-16 units. After "m<b>!" five are used; the cat needs two and is refused
    // whole, while the é that follows needs one and fills the sixth.
    for (const char* c : {"m", "\n", "<", "b", ">", "!", "🐱"})
        field.TypeCharacter(c);
    EXPECT_EQ(field.Text(), "m<b>!") << "no line break; the picture character would not fit whole in 6 units";
    EXPECT_TRUE(field.TypeCharacter("é"));
    EXPECT_EQ(label.text, "m<b>!é");
    EXPECT_FALSE(label.richText) << "what was typed is shown, never read as markup";
    EXPECT_FALSE(hint.GetObject().ActiveSelf());

    field.SetText("m<b>!é"); // the same text: no change
    // The limit also applies to text set from code: nine letters are cut to "moonli", and the
    // event carries the cut text.
    field.SetText("moonlight");
    // The silent clear logs no change but still refreshes the placeholder, and the end event that
    // follows carries the empty text.
    field.SetTextWithoutNotify("");
    EXPECT_TRUE(hint.GetObject().ActiveSelf());
    other.ActivateInputField(); // another field takes the selection and ends this edit
    EXPECT_EQ(InputField::Selected(), &other);
    EXPECT_FALSE(field.IsFocused());
    // Entries contain spaces, so they are joined with a bar here to keep their boundaries visible.
    std::string all;
    for (const auto& e : events)
        all += (all.empty() ? "" : "|") + e;
    EXPECT_EQ(all, "select|change m|change m<|change m<b|change m<b>|change m<b>!|change m<b>!é|change moonli|end ");
    // Deactivating the selected field's object has to release the selection and the keyboard, or
    // both would point at a hidden field.
    other.GetObject().SetActive(false);
    EXPECT_EQ(InputField::Selected(), nullptr);
    EXPECT_FALSE(InputField::KeyboardVisible());
}

// Sizes follow from the sprite's pixels and its pixels per unit. At 50 against the canvas's 100, a
// 200 x 50 sprite doubles to 400 x 100.
TEST_F(UiTest, ImagesReportTheirSpriteSizeAndPreserveItsAspect) {
    auto& canvas = MakeRect("Canvas");
    Add<Canvas>(canvas, {{"referencePixelsPerUnit", 100}});
    auto& row = MakeRect("Row", canvas, {{"sizeDelta", {500, 100}}});
    // Without forced expansion the row gives the picture its preferred size instead of stretching
    // it over the spare 100 units.
    Add<HorizontalLayoutGroup>(row, {{"childForceExpandWidth", false}, {"childForceExpandHeight", false}});
    auto& pic = MakeRect("Picture", row);
    auto& image = Add<Image>(pic);
    Build();
    image.SetSprite(std::make_shared<Sprite>(Sprite{"wide", {200, 50}, 50}));
    runtime->Step();
    EXPECT_EQ(pic.Size(), (Vector2{400, 100}));

    image.preserveAspect = true;
    // Leaving the row stops the layout group from controlling the size, so the 100 x 100 set next
    // holds.
    pic.GetObject().SetParent(&canvas.GetObject());
    pic.SetSizeDelta({100, 100});
    // A 4:1 sprite in a square keeps the full width and gets a quarter of the height, 100 / 4 =
    // 25, centred at -12.5. The 1:4 sprite below mirrors this.
    EXPECT_EQ(image.DrawnRect(), (Rect{-50, -12.5f, 100, 25}));
    image.SetSprite(std::make_shared<Sprite>(Sprite{"tall", {50, 200}, 100}));
    EXPECT_EQ(image.DrawnRect(), (Rect{-12.5f, -50, 25, 100}));
}

// The static queries start at an object and combine the groups above it. No Build or step is
// needed before asking.
TEST_F(UiTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
    struct Case {
        const char* name;
        bool ignoreParents, outerEnabled;
        float alpha;
        bool interactable, blocks;
    };
    // Alphas multiply, 0.5 * 0.4 = 0.2, and one group that is not interactable blocks the leaf.
    // Ignoring the parents or disabling the outer group leaves just the inner 0.4.
    const Case cases[] = {
        {"both groups", false, true, 0.5f * 0.4f, false, true},
        {"inner ignores the outer", true, true, 0.4f, true, true},
        {"outer group disabled", false, false, 0.4f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& outer = MakeRect("Outer");
        auto& og = Add<CanvasGroup>(outer, {{"alpha", 0.5}, {"interactable", false}});
        auto& inner = MakeRect("Inner", outer);
        Add<CanvasGroup>(inner, {{"alpha", 0.4}, {"ignoreParentGroups", c.ignoreParents}});
        auto& leaf = MakeRect("Leaf", inner);
        og.SetEnabled(c.outerEnabled);
        EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(leaf.GetObject()), c.alpha);
        EXPECT_EQ(CanvasGroup::AllowsInteraction(leaf.GetObject()), c.interactable);
        EXPECT_EQ(CanvasGroup::BlocksRaycasts(leaf.GetObject()), c.blocks);
    }
    auto& g = Add<CanvasGroup>(MakeRect("Clamped"));
    g.SetAlpha(3);
    EXPECT_EQ(g.Alpha(), 1);
    // NaN fails every ordered comparison, so an ordinary clamp could let it through; the alpha
    // must still read 1.
    g.SetAlpha(std::nanf(""));
    EXPECT_EQ(g.Alpha(), 1);
}

// A drop-down list opened and chosen from by taps: its items are copies of the template named by their options,
// the caption follows the value, a change is told once, and refilling the options closes the list.
TEST_F(UiTest, DropdownsChooseFromTheirItemsAndTellOnlyChanges) {
    auto& canvas = MakeRect("Canvas");
    Add<Canvas>(canvas);
    Add<GraphicRaycaster>(canvas);
    builder->Add<EventSystem>(builder->Object("EventSystem"));
    // The box spans y 500 to 600 and the list y 0 to 400, so they don't overlap and the tap at
    // (100, 550) hits the box alone.
    auto& box = MakeRect("Quality", canvas,
                         {{"anchorMin", {0, 0}},
                          {"anchorMax", {0, 0}},
                          {"pivot", {0, 0}},
                          {"anchoredPosition", {0, 500}},
                          {"sizeDelta", {200, 100}}});
    Add<Image>(box);
    auto& caption = Add<RichTextLabel>(MakeRect("Caption", box));
    auto& list = MakeRect("List", canvas,
                          {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"sizeDelta", {200, 400}}});
    auto& item = MakeRect("Item", list, {{"sizeDelta", {200, 100}}});
    // The template is hidden before the build, and the copies made from it have to be usable all
    // the same.
    item.GetObject().SetActive(false);
    Add<Image>(item);
    Add<Button>(item);
    Add<RichTextLabel>(MakeRect("Text", item));
    auto& dropdown = Add<Dropdown>(box, {{"captionText", RefTo(&caption)}, {"template", RefTo(&item.GetObject())}});
    std::vector<std::string> changes;
    dropdown.onValueChanged.Subscribe([&](int value) { changes.push_back(std::to_string(value)); });
    Build();
    runtime->Step();
    auto tap = [&](Vector2 at) {
        Input::FingerDown(1, at);
        runtime->Step();
        Input::FingerUp(1, at);
        runtime->Step();
    };

    dropdown.AddOptions({"Low", "Medium", "High"});
    // Sets a starting value other than 0 without logging it, so that choosing "Low" later is a
    // real change.
    dropdown.SetValueWithoutNotify(2);
    EXPECT_EQ(caption.text, "High");
    tap({100, 550});
    // These are assertions that end the test, because the lines after them dereference what Find
    // returns.
    ASSERT_TRUE(dropdown.IsExpanded());
    ASSERT_NE(list.GetObject().Find("Medium"), nullptr);
    EXPECT_EQ(list.GetObject().Find("Medium")->GetComponentInChildren<RichTextLabel>()->text, "Medium");
    EXPECT_FALSE(item.GetObject().ActiveSelf()) << "the template stays hidden";
    list.GetObject().Find("Low")->GetComponent<Button>()->Press();
    runtime->Step();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(list.GetObject().Find("Low"), nullptr) << "the items go when the list closes";
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(caption.text, "Low");

    dropdown.SetValue(0); // no change
    // Index 7 of three options becomes 2, which differs from the current 0 and is logged as "2".
    dropdown.SetValue(7); // clamped to the last option
    EXPECT_EQ(dropdown.Value(), 2);
    dropdown.Show();
    // Clearing while the list is open must close it and blank the caption, yet add nothing to the
    // log.
    dropdown.ClearOptions();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(caption.text, "");
    EXPECT_EQ(hosttest::Joined(changes), "0 2");
}
