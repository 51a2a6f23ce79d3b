/*
 * Copies object subtrees with host::Instantiate and checks where the copy's references lead, once
 * for a scene read from JSON and once for one made with SceneBuilder. A reference to something
 * inside the copied subtree must move to the copy, while a reference to something outside keeps
 * its target. The last test covers fields given to the builder by name. Recorder components report
 * their lifecycle calls through Trace(), which has to be cleared before the step under test.
 */
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"

using namespace hosttest;

namespace {

// The template refers to itself (1), its part (2), its own Recorder (11) and an outside object
// (3), by way of plain fields, a list, a nested struct and a list of nested structs, so a route
// that is not remapped shows up on its own.
TEST_F(HostTest, CloneReferencesPointIntoTheCloneAndOutsideOnesStay) {
    AddScene("S", R"([
        {"id": 1, "name": "Template", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]}, "components": [
            {"id": 11, "type": "Test.Recorder", "fields": {"label": "T"}},
            {"id": 12, "type": "Test.AllFields", "fields": {
                "number": 42, "text": "copied", "object": {"ref": 2}, "recorder": {"ref": 11},
                "objects": [{"ref": 1}, {"ref": 3}, {"ref": 2}],
                "nested": {"link": {"ref": 3}}, "nestedList": [{"link": {"ref": 2}}]}}]},
        {"id": 2, "name": "Part", "parent": 1, "active": false, "components": [
            {"id": 21, "type": "Test.Recorder", "enabled": false, "fields": {"label": "P"}}]},
        {"id": 3, "name": "Outside", "components": []}])");
    Load("S");
    auto& original = Obj("Template");
    auto& outside = Obj("Outside");
    auto& holder = outside;
    // Loading has already woken the original, whose Recorder also has the label T, so its calls
    // would be mixed up with the clone's.
    Trace().clear();
    host::LogCapture cap;

    auto& clone = host::Instantiate(original, &holder);
    EXPECT_EQ(cap.Entries().size(), 0u) << cap.Dump();
    EXPECT_NE(&clone, &original);
    EXPECT_EQ(clone.Parent(), &holder);
    auto* part = clone.Find("Part");
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, original.Find("Part"));
    EXPECT_FALSE(part->ActiveSelf());
    EXPECT_FALSE(part->GetComponent<Recorder>()->Enabled());

    auto& f = *clone.GetComponent<AllFields>();
    EXPECT_EQ(f.number, 42);
    EXPECT_EQ(f.text, "copied");
    EXPECT_EQ(f.object.Get(), part) << "internal object reference";
    EXPECT_EQ(f.recorder.Get(), clone.GetComponent<Recorder>()) << "internal component reference";
    ASSERT_EQ(f.objects.size(), 3u);
    EXPECT_EQ(f.objects[0].Get(), &clone);
    EXPECT_EQ(f.objects[1].Get(), &outside) << "external reference stays";
    EXPECT_EQ(f.objects[2].Get(), part);
    EXPECT_EQ(f.nested.link.Get(), &outside);
    EXPECT_EQ(f.nestedList.at(0).link.Get(), part);
    EXPECT_EQ(original.GetComponent<AllFields>()->object.Get(), original.Find("Part")) << "the original is unchanged";

    EXPECT_EQ(clone.LocalPosition(), (host::Vector3{1, 2, 3}));
    EXPECT_EQ(clone.LocalScale(), (host::Vector3{2, 2, 2}));
    EXPECT_EQ(Joined(Trace()), "T.Awake T.OnEnable") << "the clone is live at once; its inactive part waits";
    // The part's Recorder was copied disabled, so activating the object brings its Awake but no
    // P.OnEnable.
    part->SetActive(true);
    EXPECT_EQ(Joined(Trace()), "T.Awake T.OnEnable P.Awake");
}

TEST_F(HostTest, CloneOfAChildWithoutAParentGoesToTheActiveScene) {
    host::SceneBuilder b("S");
    auto& root = b.Object("Root");
    auto& child = b.Object("Child", &root);
    auto& r = b.Add<Recorder>(child);
    b.Add<AllFields>(child, {{"object", host::RefTo(&root)}, {"recorder", host::RefTo(&r)}});
    b.Build();
    auto& clone = host::Instantiate(child);
    EXPECT_EQ(clone.Parent(), nullptr);
    EXPECT_EQ(clone.GetScene(), &b.GetScene());
    EXPECT_EQ(clone.GetComponent<AllFields>()->object.Get(), &root) << "the parent is outside the copied subtree";
    EXPECT_EQ(clone.GetComponent<AllFields>()->recorder.Get(), clone.GetComponent<Recorder>());
    // The two roots are Root and the clone; the original child still hangs under Root.
    EXPECT_EQ(b.GetScene().RootObjects().size(), 2u);
}

TEST_F(HostTest, BuilderFieldsUseTheRegistryList) {
    host::SceneBuilder b("S");
    auto& o = b.Object("O");
    host::LogCapture cap;
    auto& c = b.Add(o, "Test.AllFields", {{"number", 5}, {"flavour", "Sweet"}, {"nope", 1}});
    auto& f = static_cast<AllFields&>(c);
    EXPECT_EQ(f.number, 5);
    EXPECT_EQ(f.flavour, Flavour::Sweet);
    EXPECT_TRUE(
        cap.Contains(host::LogLevel::Warning, "builder of Test.AllFields on 'O': unknown field 'nope', skipped."))
        << cap.Dump();
    // An unknown field costs a warning and the other fields are still set, but an unknown
    // component type throws.
    EXPECT_THROW(b.Add(o, "Test.Unknown"), std::runtime_error);
    EXPECT_EQ(c.TypeName(), "Test.AllFields");
}

} // namespace
