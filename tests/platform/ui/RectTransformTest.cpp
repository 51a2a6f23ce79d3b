/*
 * Checks how a rectangle is worked out from its anchors, pivot, anchored position and size, and
 * how it follows changes to its parent or its object. Most geometry is read straight after a
 * setter with no frame in between, so it has to be current at once. A table of cases covers the
 * basic arithmetic. The other tests cover corner offsets, moving the object directly, reparenting,
 * size notifications, refused values and cloning.
 */
#include "UiFixture.hpp"
#include "log/Log.hpp"

using namespace host;
using uitest::Json;
using uitest::UiTest;

namespace {

// Inputs come first, then the results expected for them. The offsets are the rect's lower-left and
// upper-right corners, measured from the matching anchors.
struct GeometryCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;     // in the child's own space
    Vector2 local; // the object's local position in the 400 x 300 parent (pivot at its centre)
    Vector2 offsetMin, offsetMax;
};

// Turns the inputs of a case into scene fields, so the table also goes through the reading of
// fields by name. The expected results are left out.
Json Fields(const GeometryCase& c) {
    auto v = [](Vector2 p) { return Json::array({p.x, p.y}); };
    return {{"anchorMin", v(c.anchorMin)},
            {"anchorMax", v(c.anchorMax)},
            {"pivot", v(c.pivot)},
            {"anchoredPosition", v(c.anchoredPosition)},
            {"sizeDelta", v(c.sizeDelta)}};
}

const GeometryCase kCases[] = {
    {"fixed, centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {100, 50},
     {-50, -25, 100, 50},
     {10, 20},
     {-40, -5},
     {60, 45}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {-190, -130, 380, 260},
     {0, 0},
     {10, 20},
     {-10, -20}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {0, 0, 50, 50}, {-195, -145}, {5, 5}, {55, 55}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {60, 30},
     {-60, -30, 60, 30},
     {190, 140},
     {-70, -40},
     {-10, -10}},
    {"stretched along the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 40},
     {-200, -40, 400, 40},
     {0, 150},
     {0, -40},
     {0, 0}},
};

} // namespace

// Size is the span between the anchors times the parent's size, plus sizeDelta: the inset case
// gives 400 - 20 = 380 by 300 - 40 = 260. The rect starts at minus pivot times size, here -190,
// -130.
TEST_F(UiTest, RectGeometryFollowsAnchorsPivotAndParent) {
    auto& parent = MakeRect("Parent", nullptr, {{"sizeDelta", {400, 300}}});
    std::vector<RectTransform*> children;
    for (auto& c : kCases)
        children.push_back(&MakeRect(c.name, parent, Fields(c)));
    Build();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        auto& r = *children[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.GetRect(), c.rect);
        EXPECT_FLOAT_EQ(r.GetObject().LocalPosition().x, c.local.x);
        EXPECT_FLOAT_EQ(r.GetObject().LocalPosition().y, c.local.y);
        EXPECT_EQ(r.OffsetMin(), c.offsetMin);
        EXPECT_EQ(r.OffsetMax(), c.offsetMax);
    }

    // A wider parent keeps every anchored position; the stretched ones grow with it.
    parent.SetSizeDelta({600, 300});
    // At a width of 600 the fixed case stays at 100, while the stretched ones become 600 - 20 =
    // 580 and 600.
    EXPECT_EQ(children[0]->GetRect().size(), (Vector2{100, 50}));
    EXPECT_EQ(children[1]->GetRect().size(), (Vector2{580, 260}));
    EXPECT_EQ(children[4]->GetRect().size(), (Vector2{600, 40}));
    // The parent's edges are now at -300 and 300, so the corner cases move with them to -300 + 5 =
    // -295 and 300 - 10 = 290.
    EXPECT_FLOAT_EQ(children[2]->GetObject().LocalPosition().x, -295);
    EXPECT_FLOAT_EQ(children[3]->GetObject().LocalPosition().x, 290);
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(children[i]->AnchoredPosition(), kCases[i].anchoredPosition) << kCases[i].name;
}

// Offsets move one corner and leave the other, so setting both fixes size and position together.
// World corners then add the parent's scale and position on top.
TEST_F(UiTest, OffsetsWorldCornersAndDirectPositionWrites) {
    auto& parent = MakeRect("Parent", nullptr, {{"sizeDelta", {400, 300}}});
    auto& child = MakeRect("Child", parent, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    Build();
    parent.GetObject().SetLocalPosition({100, 50, 0});
    parent.GetObject().SetLocalScale({2, 2, 1});

    // The child starts out filling the parent, so these calls inset it: 400 - 10 - 30 = 360 wide
    // and 300 - 20 - 40 = 240 high.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    EXPECT_EQ(child.GetRect().size(), (Vector2{360, 240}));
    auto corners = child.GetWorldCorners();
    // Parent rect spans x -200..200, y -150..150; the child -190..170 by -130..110; doubled and moved.
    EXPECT_EQ(corners[0], (Vector3{100 - 380, 50 - 260, 0}));
    // The corners run clockwise from the lower left: lower left, upper left, upper right, lower
    // right.
    EXPECT_EQ(corners[1], (Vector3{100 - 380, 50 + 220, 0}));
    EXPECT_EQ(corners[2], (Vector3{100 + 340, 50 + 220, 0}));
    EXPECT_EQ(corners[3], (Vector3{100 + 340, 50 - 260, 0}));
    EXPECT_EQ(child.LossyScale(), (Vector3{2, 2, 1}));

    // Moving the object itself moves its anchored position; a later resize of the parent keeps it.
    child.GetObject().SetLocalPosition({7, 8, 3});
    // The child's anchors and pivot meet at the parent's centre, so its anchored position equals
    // its local x and y. Depth is no part of it, yet must survive the resize below.
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{7, 8}));
    parent.SetSizeDelta({500, 300});
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{7, 8}));
    EXPECT_FLOAT_EQ(child.GetObject().LocalPosition().x, 7);
    EXPECT_FLOAT_EQ(child.GetObject().LocalPosition().z, 3);
}

// The child is stretched along its parent's bottom edge, so a new parent changes both its width
// and its height above the ground line without any field being set.
TEST_F(UiTest, ReparentingPlacesTheRectInItsNewParent) {
    auto& a = MakeRect("A", nullptr, {{"sizeDelta", {100, 100}}});
    auto& b = MakeRect("B", nullptr, {{"sizeDelta", {300, 200}}});
    auto& child = MakeRect("Child", a, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"sizeDelta", {0, 10}}});
    Build();
    EXPECT_EQ(child.GetRect().size(), (Vector2{100, 10}));
    child.GetObject().SetParent(&b.GetObject());
    EXPECT_EQ(child.GetRect().size(), (Vector2{300, 10}));
    // Half of B's height of 200 lies below its centre, which puts the bottom edge at -100; under A
    // it was at -50.
    EXPECT_FLOAT_EQ(child.GetObject().LocalPosition().y, -100);
}

// Listeners hear about a change of size, whether set directly or passed down through stretched
// anchors, and not about moves or writes of an equal value.
TEST_F(UiTest, SizeChangedFiresOnlyOnARealChange) {
    auto& parent = MakeRect("Parent", nullptr, {{"sizeDelta", {400, 300}}});
    auto& fixed = MakeRect("Fixed", parent, {{"sizeDelta", {50, 50}}});
    auto& stretched =
        MakeRect("Stretched", parent, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    auto& inner =
        MakeRect("Inner", stretched, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-10, -10}}});
    Build();
    // Calls are counted by object name. An object that did not fire has no entry, so comparing the
    // whole map also proves who stayed silent.
    std::map<std::string, int> calls;
    for (auto* r : {&parent, &fixed, &stretched, &inner})
        r->sizeChanged.Subscribe([&calls, name = r->GetObject().Name()] { ++calls[name]; });

    parent.SetSizeDelta({400, 300}); // the same
    parent.SetAnchoredPosition({30, 40});
    parent.SetPivot({0, 0}); // moves the rectangle, same size
    fixed.SetAnchoredPosition({1, 2});
    EXPECT_TRUE(calls.empty());

    parent.SetSizeDelta({420, 300});
    // Fixed is missing because its anchors meet in a point, which makes its size independent of
    // the parent. Inner is reached through Stretched.
    EXPECT_EQ(calls, (std::map<std::string, int>{{"Parent", 1}, {"Stretched", 1}, {"Inner", 1}}));
    fixed.SetSizeDelta({60, 50});
    EXPECT_EQ(calls["Fixed"], 1);
}

TEST_F(UiTest, HostileRectValuesAreRefusedWithAnError) {
    LogCapture log;
    auto& r = MakeRect("R", nullptr, {{"sizeDelta", {3e38, 10}}});
    Build();
    // 3e38 is a finite float but above the limit, so the rect keeps its default size of 100 x 100.
    EXPECT_EQ(r.SizeDelta(), (Vector2{100, 100}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RectTransform on 'R': 'sizeDelta' must be finite numbers within 1E+09"));
    r.SetSizeDelta({std::nanf(""), 1});
    r.SetAnchoredPosition({1, std::numeric_limits<float>::infinity()});
    EXPECT_EQ(r.SizeDelta(), (Vector2{100, 100}));
    // The valid x of 1 is dropped along with the infinite y: a vector is refused as a whole and
    // the old value stays.
    EXPECT_EQ(r.AnchoredPosition(), (Vector2{0, 0}));
    // One error comes from the scene field and one from each setter call.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

// The copy has to take over the place reached by a direct move, not the one in the scene fields,
// and its child must land where the original's child is.
TEST_F(UiTest, AClonedRectKeepsItsPlaceAndItsChildrensPlaces) {
    auto& parent = MakeRect("Parent", nullptr, {{"sizeDelta", {400, 300}}});
    auto& panel = MakeRect("Panel", parent, {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"sizeDelta", {-20, 50}}});
    auto& label = MakeRect("Label", panel, {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"sizeDelta", {30, 10}}});
    Build();
    // The panel hangs on the parent's bottom edge at y -150, so this gives it an anchored position
    // of (5, 30).
    panel.GetObject().SetLocalPosition({5, -120, 0}); // moved directly, then copied
    auto& copy = Instantiate(panel.GetObject(), &parent.GetObject());
    runtime->Step();
    auto* copyRect = copy.GetComponent<RectTransform>();
    auto* copyLabel = copy.Find("Label")->GetComponent<RectTransform>();
    EXPECT_EQ(copyRect->AnchoredPosition(), panel.AnchoredPosition());
    EXPECT_EQ(copyRect->GetRect(), panel.GetRect());
    EXPECT_EQ(copy.LocalPosition(), panel.GetObject().LocalPosition());
    // Both panels lie exactly on each other under the same parent, so their labels must share a
    // world position too.
    EXPECT_EQ(copyLabel->GetObject().Position(), label.GetObject().Position());
}
