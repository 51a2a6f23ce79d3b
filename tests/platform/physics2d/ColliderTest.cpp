/*
 * Checks which points a 2D collider contains, when it takes part at all and what its world bounds
 * are. The first test is driven by a table whose shapes all go into one scene and are asked only
 * after Build. None of these tests steps the runtime, so the answers must come from the transforms
 * and switches as they stand at the call.
 */
#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "physics2d/BoxCollider2D.hpp"
#include "physics2d/CircleCollider2D.hpp"
#include "physics2d/PolygonCollider2D.hpp"
#include "scenes/SceneFile.hpp"

using namespace host;

namespace {

class ColliderTest : public hosttest::HostTest {};

// One row: fields go to the component as they are, rotationZ is in degrees, and point is in world
// space.
struct PointCase {
    const char* type;
    Json fields;
    Vector3 position, scale;
    float rotationZ;
    Vector2 point;
    bool inside;
};

TEST_F(ColliderTest, PointTestsFollowTheShapeAndItsTransform) {
    const Json square = {{"points", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}};
    const Json triangle = {{"points", {{0, 0}, {2, 0}, {0, 2}}}};
    // A 2 by 1 box reaches 1 and 0.5 from its centre, so (0.9, 0.4) is in and (0.9, 0.6) out;
    // turned by 90 degrees the reaches swap. A width scaled to 0 leaves no area, so even the
    // centre is out. For radius 1, (0.7, 0.7) lies at distance 0.99 and (0.8, 0.8) at 1.13. The
    // square turned by 45 degrees reaches 1.41 along x, which takes in 1.3. Two points enclose
    // nothing.
    const PointCase cases[] = {
        {"Host.BoxCollider2D", {{"size", {2, 1}}}, {}, {1, 1, 1}, 0, {0.9f, 0.4f}, true},
        {"Host.BoxCollider2D", {{"size", {2, 1}}}, {}, {1, 1, 1}, 0, {0.9f, 0.6f}, false},
        {"Host.BoxCollider2D", {{"size", {2, 1}}, {"offset", {5, 0}}}, {}, {1, 1, 1}, 0, {5.9f, 0}, true},
        {"Host.BoxCollider2D", {{"size", {2, 1}}}, {10, 0, 3}, {2, 2, 1}, 0, {11.9f, 0.9f}, true},
        {"Host.BoxCollider2D", {{"size", {2, 1}}}, {}, {1, 1, 1}, 90, {0.4f, 0.9f}, true},
        {"Host.BoxCollider2D", {{"size", {2, 1}}}, {}, {1, 1, 1}, 90, {0.9f, 0.4f}, false},
        {"Host.BoxCollider2D", {{"size", {2, 1}}}, {}, {0, 1, 1}, 0, {0, 0}, false},
        {"Host.CircleCollider2D", {{"radius", 1}}, {}, {1, 1, 1}, 0, {0.7f, 0.7f}, true},
        {"Host.CircleCollider2D", {{"radius", 1}}, {}, {1, 1, 1}, 0, {0.8f, 0.8f}, false},
        // An uneven scale keeps the circle round at the larger scale.
        {"Host.CircleCollider2D", {{"radius", 1}}, {}, {3, 1, 1}, 0, {0, 2.9f}, true},
        {"Host.PolygonCollider2D", triangle, {}, {1, 1, 1}, 0, {0.5f, 0.5f}, true},
        {"Host.PolygonCollider2D", triangle, {}, {1, 1, 1}, 0, {1.5f, 1.5f}, false},
        {"Host.PolygonCollider2D", square, {0, 0, 0}, {1, 1, 1}, 45, {1.3f, 0}, true},
        {"Host.PolygonCollider2D", {{"points", {{0, 0}, {1, 1}}}}, {}, {1, 1, 1}, 0, {0.5f, 0.5f}, false},
    };
    SceneBuilder b("Shapes");
    std::vector<Collider2D*> colliders;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& o = b.Object("shape " + std::to_string(i));
        o.SetLocalPosition(cases[i].position);
        o.SetLocalScale(cases[i].scale);
        o.SetLocalEulerAngles({0, 0, cases[i].rotationZ});
        // Adding by type name gives a more general type, so the cast recovers the collider. The
        // list keeps the order of the cases.
        colliders.push_back(dynamic_cast<Collider2D*>(&b.Add(o, cases[i].type, cases[i].fields)));
    }
    b.Build();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(colliders[i]->OverlapPoint(cases[i].point), cases[i].inside) << "case " << i;
}

TEST_F(ColliderTest, OnlyEnabledCollidersOnActiveObjectsTakePartAndBoundsEncloseTheShape) {
    SceneBuilder b("Shapes");
    auto& parent = b.Object("Parent");
    parent.SetLocalPosition({2, 3, 0});
    auto& box = b.Add<BoxCollider2D>(b.Object("Box", &parent), {{"size", {4, 2}}, {"offset", {1, 0}}});
    auto& circle = b.Add<CircleCollider2D>(b.Object("Circle"), {{"radius", 2}});
    b.Build();
    // The centre is the parent's (2, 3) plus the offset (1, 0). Bounds takes a centre and a full
    // size, not two corners.
    EXPECT_EQ(box.WorldBounds(), (Bounds{{3, 3, 0}, {4, 2, 0}}));
    EXPECT_EQ(Collider2D::AllEnabled(), (std::vector<Collider2D*>{&box, &circle}));

    // Two ways to drop out: the circle is disabled itself, the box only sits below an inactive
    // parent. The points asked next are the centres of the shapes, so only these switches can
    // reject them.
    circle.SetEnabled(false);
    parent.SetActive(false);
    EXPECT_TRUE(Collider2D::AllEnabled().empty());
    EXPECT_FALSE(box.OverlapPoint({3, 3}));
    EXPECT_FALSE(circle.OverlapPoint({0, 0}));
    parent.SetActive(true);
    EXPECT_TRUE(box.OverlapPoint({3, 3}));
}

TEST_F(ColliderTest, ShapesThatAreNotFiniteContainNothing) {
    LogCapture log;
    SceneBuilder b("Shapes");
    auto& box = b.Add<BoxCollider2D>(b.Object("Box"));
    // Set on the field directly, since JSON has no number for infinity.
    box.size = {INFINITY, 1};
    b.Build();
    EXPECT_FALSE(box.OverlapPoint({0, 0}));
    EXPECT_TRUE(log.Contains("Host.BoxCollider2D on 'Box': 'size' must be finite; the collider contains no point."));
}

} // namespace
