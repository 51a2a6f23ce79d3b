/*
 * Checks the data that effects work with: property blocks, global shader values, materials, sprite
 * bounds, camera settings and the place of the render step in a frame. Global values and loaded
 * materials belong to the live runtime, so those tests open and close one to see what is kept.
 * Scene objects are made through a SceneBuilder, and Build is called before their components are
 * measured or stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "render/Camera.hpp"
#include "render/Material.hpp"
#include "render/MaterialPropertyBlock.hpp"
#include "render/Shader.hpp"
#include "render/SpriteRenderer.hpp"
#include "resources/Resources.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"

using namespace host;

namespace {

TEST(EffectDataTest, PropertyBlocksReadByNameOrIdAndUnsetValuesReadAsZero) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetFloat("_Opacity"), 0);
    block.SetFloat("_Opacity", 0.5f);
    // Values are set by name and read by id, or the other way round, to show that both lead to the
    // same entry.
    block.SetVector(Shader::PropertyToID("_HSBC"), {0, 1, 0, 0});
    block.SetTexture("_MainTex", "boot.png");
    EXPECT_EQ(block.GetFloat(Shader::PropertyToID("_Opacity")), 0.5f);
    EXPECT_EQ(block.GetVector("_HSBC"), (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(block.GetTexture("_MainTex"), "boot.png");
    // Property names are case-sensitive, so these two spellings get different ids.
    EXPECT_NE(Shader::PropertyToID("_Opacity"), Shader::PropertyToID("_opacity"));
    MaterialPropertyBlock copy = block;
    EXPECT_EQ(copy, block);
    // Blocks compare by content, and changing the copy must not reach back into the original.
    copy.SetFloat("_Opacity", 0.25f);
    EXPECT_NE(copy, block);
}

TEST(EffectDataTest, GlobalShaderValuesAndPackagedMaterialsLiveAsLongAsTheirRuntime) {
    const int flip = Shader::PropertyToID("FlipV");
    Shader::SetGlobalFloat(flip, 1); // no runtime: nothing kept
    EXPECT_EQ(Shader::GetGlobalFloat(flip), 0);
    // Held outside the runtime's scope on purpose: while this pointer lives, a new material cannot
    // get the same address, so the last comparison really shows a second object.
    std::shared_ptr<Material> first;
    {
        Runtime runtime;
        Shader::SetGlobalFloat(flip, 1);
        EXPECT_EQ(Shader::GetGlobalFloat(flip), 1);
        first = Resources::LoadMaterial("Filter-02");
        ASSERT_NE(first, nullptr);
        // Loading a name twice in one runtime gives the same object, so a change made through one
        // pointer is seen through the other.
        EXPECT_EQ(Resources::LoadMaterial("Filter-02"), first);
        EXPECT_EQ(first->ShaderName(), "Image Effects/Filter");
        EXPECT_EQ(Resources::LoadMaterial("Image Effects Material")->ShaderName(), "Image Effects/Group");
        LogCapture log;
        EXPECT_EQ(Resources::LoadMaterial("Filter-03"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no material resource named 'Filter-03'."));
    }
    // A new runtime starts with no global values and loads its own materials, although the caller
    // still holds one from before.
    Runtime next;
    EXPECT_EQ(Shader::GetGlobalFloat(flip), 0);
    EXPECT_NE(Resources::LoadMaterial("Filter-02"), first);
}

TEST(EffectDataTest, AMaterialCopyIsItsOwnAndKnowsWhetherItsShaderRuns) {
    Material original(std::make_shared<Shader>("Image Effects/Filter"));
    original.name = "Filter-02";
    // The copy shares the shader and takes the name, but gets an instance id of its own.
    Material copy(original);
    EXPECT_NE(copy.InstanceId(), original.InstanceId());
    EXPECT_EQ(copy.name, "Filter-02");
    EXPECT_EQ(copy.GetShader(), original.GetShader());
    EXPECT_TRUE(copy.IsSupported());
    // The second argument marks a shader that cannot run. A material without any shader also
    // answers false instead of failing.
    EXPECT_FALSE(Material(std::make_shared<Shader>("Old", false)).IsSupported());
    EXPECT_FALSE(Material(std::shared_ptr<Shader>()).IsSupported());
}

TEST(EffectDataTest, SpriteBoundsFollowTheObjectAndBadSpritesAreLeftOut) {
    Runtime runtime;
    SceneBuilder builder("Sprites");
    auto& parent = builder.Object("Parent");
    parent.SetLocalScale({2, 2, 1});
    auto& o = builder.Object("Boot", &parent);
    o.SetLocalPosition({1, 0, 0});
    o.SetLocalEulerAngles({0, 0, 90});
    auto& boot = builder.Add<SpriteRenderer>(
        o, {{"sprite", "boot"}, {"pixelSize", {200, 100}}, {"pixelsPerUnit", 100}, {"sortingOrder", 3}});
    // Capturing starts before the bad sprite is added, so the error is caught whether adding or
    // building reports it.
    LogCapture log;
    // A width of 1e30 and zero pixels per unit give no usable size. The component stays, but its
    // pixel size and bounds become zero.
    auto& bad = builder.Add<SpriteRenderer>(builder.Object("Bad"),
                                            {{"sprite", "huge"}, {"pixelSize", {1e30, 1}}, {"pixelsPerUnit", 0}});
    builder.Build();

    // 200 x 100 pixels at 100 per unit make 2 x 1 units. The quarter turn swaps them to 1 x 2, and
    // the parent's scale of 2 gives 2 x 4. The same scale moves the centre from x = 1 to x = 2.
    Bounds b = boot.GetBounds();
    EXPECT_NEAR(b.center.x, 2, 1e-5);
    EXPECT_NEAR(b.size.x, 2, 1e-5) << "turned a quarter: the sprite's height lies along x";
    EXPECT_NEAR(b.size.y, 4, 1e-5);
    EXPECT_EQ(boot.sortingOrder, 3);
    EXPECT_EQ(bad.pixelSize, (Vector2{}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the sprite 'huge' needs a pixel size"));
    EXPECT_EQ(bad.GetBounds().size, (Vector3{}));
}

TEST(EffectDataTest, ACameraCopiesAnotherOnesSettingsButNotItsPlace) {
    Runtime runtime;
    SceneBuilder builder("Cameras");
    auto& page = builder.Add<Camera>(builder.Object("Page"));
    auto& copyObject = builder.Object("Copy");
    copyObject.SetLocalPosition({0, 0, 5});
    auto& copy = builder.Add<Camera>(copyObject);
    builder.Build();
    page.orthographicSize = 3;
    page.SetNormalizedRect({0.1f, 0, 0.8f, 1});
    page.depth = 2;
    page.SetLayerShown("UI", false);
    page.backgroundColor = {1, 0, 0, 1};
    page.targetTexture = RenderTexture::Create(10, 10);
    // The copy takes the view settings, including the same target texture rather than a new one.
    // Position belongs to the object, so it stays at z = 5.
    copy.CopyFrom(page);
    EXPECT_EQ(copy.orthographicSize, 3);
    EXPECT_EQ(copy.NormalizedRect(), page.NormalizedRect());
    EXPECT_EQ(copy.depth, 2);
    EXPECT_EQ(copy.cullingMask, page.cullingMask);
    EXPECT_EQ(copy.backgroundColor, page.backgroundColor);
    EXPECT_EQ(copy.targetTexture, page.targetTexture);
    EXPECT_EQ(copyObject.Position(), (Vector3{0, 0, 5}));
    page.targetTexture.Release();
}

// Records the frame steps it sees.
class StepProbe : public Component {
public:
    // Must be set before the first frame, as LateUpdate uses it without a check.
    std::vector<std::string>* steps = nullptr;

protected:
    void LateUpdate() override { steps->push_back("late"); }
};

TEST(EffectDataTest, TheRenderStepRunsAfterEveryOtherStepOfTheFrame) {
    Runtime runtime;
    std::vector<std::string> steps;
    SceneBuilder builder("Steps");
    builder.Add<StepProbe>(builder.Object("Probe")).steps = &steps;
    builder.Build();
    // Render is added first on purpose: if hooks ran in the order they were added, it would come
    // first and the test would fail.
    for (auto phase : {FramePhase::Render, FramePhase::Audio, FramePhase::Layout, FramePhase::LateUpdate,
                       FramePhase::Tweens, FramePhase::Animation})
        runtime.AddHook(phase, [&steps, phase] { steps.push_back(std::to_string(static_cast<int>(phase))); });
    runtime.Step();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::to_string(static_cast<int>(FramePhase::Render)));
    // Six hooks and one LateUpdate from the probe make seven entries, so each ran once in the
    // single frame.
    EXPECT_EQ(steps.size(), 7u);
}

} // namespace
