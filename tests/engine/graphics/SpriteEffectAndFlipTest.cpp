/*
 * Checks how image effects reach the shaders: per-sprite values through a property block, and the
 * FlipV global. The first test builds two sprites with an effect on both and compares their
 * materials before and after disabling. The second keeps one built scene and walks it through six
 * graphics devices, adding and destroying a flipper for each and stepping the runtime after
 * changes so the component can react.
 */
#include "EffectsFixture.hpp"

namespace EffectsTest {
namespace {

TEST_F(EffectsTest, ASpriteEffectDrawsItsSpriteWithTheFilterAndLeavesThePlainSpriteShaderWhenDisabled) {
    auto& boot = Sprite("Boot", content, {0, 0, 0});
    auto& effect = builder->Add<OrlindImageEffects>(boot.GetObject(), {{"useOpacity", true}, {"opacity", 0.5}});
    auto& other = Sprite("Umbrella", content, {2, 0, 0});
    auto& second = builder->Add<OrlindImageEffects>(other.GetObject());
    Build();

    EXPECT_FALSE(effect.maskRenderMode);
    EXPECT_EQ(effect.render.Get(), &boot);
    EXPECT_EQ(boot.sharedMaterial->name, "Filter-02");
    EXPECT_EQ(boot.PropertyBlock().GetFloat("_UseScreenSpace"), 0);
    // The material is named for the filter, while the texture and opacity are read from the
    // sprite's own property block.
    EXPECT_EQ(boot.PropertyBlock().GetTexture("_MainTex"), "Boot.png");
    EXPECT_EQ(boot.PropertyBlock().GetFloat("_Opacity"), 0.5f);
    EXPECT_EQ(boot.GetObject().Layer(), LayerOf("Default"));
    EXPECT_TRUE(EffectCameras().empty()) << "sprite mode needs no effect camera";

    // Both effects are disabled so the pointer comparison below can show that the two sprites end
    // up sharing a single plain material.
    effect.SetEnabled(false);
    second.SetEnabled(false);
    EXPECT_EQ(boot.sharedMaterial->ShaderName(), "Sprites/Default");
    EXPECT_EQ(boot.sharedMaterial, other.sharedMaterial) << "one plain material, not one per disable";
}

TEST_F(EffectsTest, FlipVFollowsTheGraphicsInterfaceAndWhereThePageCameraRenders) {
    using T = host::GraphicsDeviceType;
    const int flipV = host::Shader::PropertyToID("FlipV");
    struct Case {
        T device;
        float onScreen, duringTurn;
    };
    Build();
    for (const Case& c : std::vector<Case>{{T::Vulkan, 1, 0},
                                           {T::Metal, 1, 0},
                                           {T::Direct3D11, 1, 0},
                                           {T::Direct3D12, 1, 0},
                                           {T::OpenGLES3, 0, 0},
                                           {T::OpenGLCore, 0, 0}}) {
        SCOPED_TRACE(host::EnumToString(c.device));
        host::Device::SetGraphicsDevice(c.device);
        auto& flipper = cameraObject->AddComponent<ImageEffectsUVFlipper>();
        // 7 is neither expected value, so the check after the step passes only if the flipper
        // itself wrote the global, not because the previous device left a matching one.
        host::Shader::SetGlobalFloat(flipV, 7);
        runtime->Step();
        EXPECT_EQ(flipper.VIsFlipped(), c.onScreen == 1);
        EXPECT_EQ(host::Shader::GetGlobalFloat(flipV), c.onScreen);
        // Multipage mode gives 0 on all six devices. On Vulkan the value thus goes 1, 0, 1, while
        // on OpenGLES3 it stays 0.
        viewport->EnableMultipageMode();
        runtime->Step();
        EXPECT_EQ(host::Shader::GetGlobalFloat(flipV), c.duringTurn);
        viewport->DisableMultipageMode();
        runtime->Step();
        EXPECT_EQ(host::Shader::GetGlobalFloat(flipV), c.onScreen);
        flipper.SetEnabled(false);
        EXPECT_FALSE(flipper.VIsFlipped());
        EXPECT_EQ(host::Shader::GetGlobalFloat(flipV), 0);
        // The flipper is removed before the next device adds its own, so two of them don't write
        // the same global.
        host::Destroy(&flipper);
        runtime->Step();
    }
}

} // namespace
} // namespace EffectsTest
