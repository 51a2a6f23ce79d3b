/*
 * Loads a complete interface from scene text and taps it, so loading, canvas scaling, layout,
 * toggle grouping and pointer input are checked together. The scene is registered and loaded by
 * name, and one frame runs before places and states are read. The tap at the end depends on those
 * places, because its pixel position is worked out from the layout.
 */
#include "UiFixture.hpp"
#include "input/Input.hpp"
#include "log/Log.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Toggle.hpp"

using namespace host;
using uitest::UiTest;

// An interface scene is a scene file: every interface component reads its fields by name.
TEST_F(UiTest, AnInterfaceSceneLoadsFromAFileAndWorks) {
    // The ids tie the scene together: parent 1 puts List under Canvas, and ref 13 joins Sound's
    // toggle to the ToggleGroup component on List. An id can't be changed without changing the
    // references to it.
    AddScene("Menu", R"([
      {"id": 1, "name": "Canvas", "components": [
        {"id": 2, "type": "Host.RectTransform"},
        {"id": 3, "type": "Host.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}},
        {"id": 4, "type": "Host.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                          "referenceResolution": [400, 300]}},
        {"id": 5, "type": "Host.GraphicRaycaster"}]},
      {"id": 6, "name": "EventSystem", "components": [
        {"id": 7, "type": "Host.EventSystem", "fields": {"pixelDragThreshold": 5}}]},
      {"id": 10, "name": "List", "parent": 1, "components": [
        {"id": 11, "type": "Host.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                            "sizeDelta": [-20, -20]}},
        {"id": 12, "type": "Host.VerticalLayoutGroup", "fields": {"spacing": 10, "childForceExpandHeight": false,
          "padding": {"left": 5, "right": 5, "top": 5, "bottom": 5}, "childAlignment": "UpperCenter"}},
        {"id": 13, "type": "Host.ToggleGroup", "fields": {"allowSwitchOff": false}}]},
      {"id": 20, "name": "Play", "parent": 10, "components": [
        {"id": 21, "type": "Host.RectTransform"},
        {"id": 22, "type": "Host.Image", "fields": {"color": [1, 0, 0, 1], "raycastTarget": true,
                                                    "sprite": {"asset": "play.png"}}},
        {"id": 23, "type": "Host.LayoutElement", "fields": {"preferredHeight": 40}},
        {"id": 24, "type": "Host.Button", "fields": {"interactable": true}}]},
      {"id": 30, "name": "Sound", "parent": 10, "components": [
        {"id": 31, "type": "Host.RectTransform"},
        {"id": 32, "type": "Host.Image"},
        {"id": 33, "type": "Host.LayoutElement", "fields": {"preferredHeight": 30, "minHeight": 20}},
        {"id": 34, "type": "Host.Toggle", "fields": {"group": {"ref": 13}, "isOn": false}}]}
    ])");
    // The capture starts before the load, so a warning raised while the scene's fields are read is
    // counted too.
    LogCapture log;
    Load("Menu");
    runtime->Step();
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Dump();
    EXPECT_FLOAT_EQ(Comp<Canvas>("Canvas").ScaleFactor(), 2);
    // The canvas is 400 x 300 units; the list inset by 10 on each side.
    EXPECT_PLACED(*Obj("Play").GetComponent<RectTransform>(), 5, 5, 370, 40);
    // Sound's top is 5 of padding + 40 for Play + 10 of spacing = 55. Height expansion is off, so
    // the rest of the list's 270 inner units stays empty.
    EXPECT_PLACED(*Obj("Sound").GetComponent<RectTransform>(), 5, 55, 370, 30);
    // The group turned its only toggle on when it started.
    EXPECT_TRUE(Comp<Toggle>("Sound").IsOn());

    int clicks = 0;
    Comp<Button>("Play").onClick.Subscribe([&] { ++clicks; });
    // Play spans canvas y 245..285 from the bottom, pixels 490..570.
    Input::FingerDown(0, {400, 500});
    // A frame runs between press and release so that each is handled in its own step. The finger
    // does not move, which keeps it below the drag threshold of 5 and makes this a click.
    runtime->Step();
    Input::FingerUp(0, {400, 500});
    runtime->Step();
    EXPECT_EQ(clicks, 1);
}
