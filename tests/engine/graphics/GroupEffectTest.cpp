/*
 * Follows group effects from the sprites to the screen. A group moves its sprites to an effect
 * layer that the page camera does not show, a child camera draws that layer into a texture, and a
 * mask quad shows the texture in the group's place. The tests change sprites, screen sizes,
 * values, layers and nesting, mostly running a frame before looking at the result. They also check
 * that sprites get their layers back and that textures are released.
 */
#include "EffectsFixture.hpp"

namespace EffectsTest {
namespace {

TEST_F(EffectsTest, AGroupMovesItsSpritesToItsLayerAndDrawsThemThroughAnEffectCameraAndAMask) {
    auto& effect = Group("Puddle", content, 3, 5);
    auto& water = Sprite("Water", &effect.GetObject(), {1, 0, 0});
    auto& ripple = Sprite("Ripple", &effect.GetObject(), {3, 1, 0});
    Build();

    EXPECT_EQ(water.GetObject().Layer(), LayerOf("Image Effects 3"));
    EXPECT_EQ(ripple.GetObject().Layer(), LayerOf("Image Effects 3"));

    auto cameras = EffectCameras();
    ASSERT_EQ(cameras.size(), 1u);
    host::SceneObject& cameraChild = cameras[0]->GetObject();
    EXPECT_EQ(cameraChild.Name(), "Image Effect Camera 3");
    EXPECT_EQ(cameraChild.Parent(), cameraObject);
    EXPECT_TRUE(cameraChild.HasHideFlag(host::HideFlags::DontSave));
    auto* effectCamera = cameraChild.GetComponent<host::Camera>();
    // The effect camera draws this layer alone and the page camera leaves it out, so the sprites
    // reach the screen once, through the mask.
    EXPECT_EQ(effectCamera->cullingMask, host::Layers::GetMask({"Image Effects 3"}));
    EXPECT_EQ(effectCamera->depth, 3);
    // A clear background keeps the parts of the texture without sprites transparent.
    EXPECT_EQ(effectCamera->backgroundColor.a, 0);
    EXPECT_EQ(effectCamera->orthographicSize, camera->orthographicSize);
    EXPECT_FALSE(camera->ShowsLayer("Image Effects 3"));
    EXPECT_TRUE(camera->ShowsLayer("Default"));
    EXPECT_NE(cameraObject->GetComponent<ImageEffectsUVFlipper>(), nullptr);

    // The mask: on "Default" (no group around it), sorted as the group, over the group's bounds, showing the
    // camera's texture in screen space.
    host::SceneObject* mask = effect.mask.Get();
    ASSERT_NE(mask, nullptr);
    EXPECT_NE(mask->GetComponent<ImageEffectsMask>(), nullptr);
    EXPECT_EQ(mask->Name(), "[Image Effect (3) | Sorting Order: 5] Puddle");
    EXPECT_EQ(mask->Layer(), LayerOf("Default"));
    EXPECT_EQ(mask->GetComponent<host::SortingGroup>()->sortingOrder, 5);
    EXPECT_TRUE(mask->HasHideFlag(host::HideFlags::DontSave));
    EXPECT_EQ(effect.maskBounds.center, (host::Vector3{2, 0.5f, 0}));
    EXPECT_EQ(mask->Position(), (host::Vector3{2, 0.5f, 0}));
    EXPECT_EQ(mask->LocalScale(), (host::Vector3{3, 2, 1}));
    auto* quad = mask->GetComponent<host::QuadRenderer>();
    // Mask and camera share one material object, whose main texture is also the camera's target.
    // If one of these links broke, the mask would show something other than what the camera draws.
    ASSERT_EQ(quad->sharedMaterial, cameras[0]->material);
    EXPECT_EQ(quad->sharedMaterial->ShaderName(), "Image Effects/Filter");
    EXPECT_EQ(quad->sharedMaterial->mainTexture, cameras[0]->Texture());
    EXPECT_EQ(effectCamera->targetTexture, cameras[0]->Texture());
    EXPECT_EQ(quad->PropertyBlock().GetFloat("_UseScreenSpace"), 1);

    // Moving a sprite moves and resizes the mask in the same frame.
    ripple.GetObject().SetLocalPosition({5, 1, 0});
    runtime->Step();
    EXPECT_EQ(mask->Position(), (host::Vector3{3, 0.5f, 0}));
    EXPECT_EQ(mask->LocalScale(), (host::Vector3{5, 2, 1}));

    // Effect cameras and masks are not written with the scene.
    std::string written = host::SceneFile::SerializeScene(*root->GetScene()).dump();
    EXPECT_EQ(written.find("Image Effect"), std::string::npos);
    EXPECT_NE(written.find("Ripple"), std::string::npos);
}

// The expected size is read from the page camera after each change instead of being fixed. A 1080
// x 1920 screen, for example, leaves a 4:3 view of 1080 x 810, and the effect texture has to match
// that and not the screen.
TEST_F(EffectsTest, TheEffectTextureFollowsThePageCameraAndOldTexturesAreReleased) {
    auto& effect = Group("Puddle", content, 1);
    Sprite("Water", &effect.GetObject(), {0, 0, 0});
    Build();
    auto* effectCamera = EffectCameras().at(0);
    auto size = [&] {
        host::Vector2 pixels = camera->PixelSize();
        return std::vector<int>{host::RenderTexture::RoundSide(pixels.x), host::RenderTexture::RoundSide(pixels.y)};
    };
    auto texture = [&] { return std::vector<int>{effectCamera->Texture().Width(), effectCamera->Texture().Height()}; };
    EXPECT_EQ(texture(), size());
    // Taken once the scene has settled; a higher count later would mean that a replaced texture
    // was not released.
    int live = host::RenderTexture::LiveCount();

    // Each a new screen shape: the page camera refits and resizes its effect textures on the next frame.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Holding this handle does not keep the texture alive, so it can show that the old one was
        // freed.
        host::RenderTexture before = effectCamera->Texture();
        host::Device::SetScreen(w, h);
        runtime->Step();
        EXPECT_EQ(texture(), size());
        EXPECT_FALSE(before.IsAlive());
        EXPECT_EQ(host::RenderTexture::LiveCount(), live);
        EXPECT_EQ(effectCamera->GetComponent<host::Camera>()->NormalizedRect(), camera->NormalizedRect());
    }
}

// The colour values are mixed from the standard profile (0, 1, 0, 0) towards the modified one
// (0.5, 0, 0, 0). A blend of 0.5 gives (0.25, 0.5, 0, 0), while 2 and -1 are clamped to 1 and 0.
TEST_F(EffectsTest, ValuesFollowTheProfileBlendAndReachTheRendererOnlyWhenTheyChange) {
    auto& effect = Group("Puddle", content, 1, 0,
                         {{"useOpacity", true},
                          {"opacity", 0.5},
                          {"useHSBC", true},
                          {"modified", {{"hue", 0.5}, {"saturation", 0}, {"brightness", 0}, {"contrast", 0}}}});
    Sprite("Water", &effect.GetObject(), {0, 0, 0});
    Build();
    host::Renderer* quad = effect.render.Get();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->PropertyBlock().GetFloat("_Opacity"), 0.5f);
    EXPECT_EQ(Values(quad->PropertyBlock().GetVector("_HSBC")), (std::vector<float>{0.5f, 0, 0, 0}));

    // The renderer counts its property block writes, which shows that frames without a change
    // write nothing.
    int writes = quad->PropertyBlockWrites();
    runtime->StepFrames(3);
    EXPECT_EQ(quad->PropertyBlockWrites(), writes) << "nothing changed";

    struct Case {
        float blend;
        std::vector<float> hsbc;
    };
    for (const Case& c :
         std::vector<Case>{{0.5f, {0.25f, 0.5f, 0, 0}}, {0, {0, 1, 0, 0}}, {2, {0.5f, 0, 0, 0}}, {-1, {0, 1, 0, 0}}}) {
        SCOPED_TRACE(c.blend);
        effect.blend = c.blend;
        runtime->Step();
        EXPECT_EQ(Values(quad->PropertyBlock().GetVector("_HSBC")), c.hsbc);
    }
    writes = quad->PropertyBlockWrites();
    effect.blend = -2; // clamped to the same profile as -1
    // Assigning the value it already has must not count as a change either.
    effect.opacity = 0.5f;
    runtime->Step();
    EXPECT_EQ(quad->PropertyBlockWrites(), writes);

    effect.opacity = 0.25f;
    runtime->Step();
    EXPECT_EQ(quad->PropertyBlock().GetFloat("_Opacity"), 0.25f);
    EXPECT_EQ(quad->PropertyBlockWrites(), writes + 1);

    // Switched off, a value goes back to neutral instead of staying as last applied.
    effect.useOpacity = false;
    effect.useHSBC = false;
    // With blend 1 the modified profile would apply in full, so the neutral result below comes
    // from the switches and not from the blend.
    effect.blend = 1;
    runtime->Step();
    EXPECT_EQ(quad->PropertyBlock().GetFloat("_Opacity"), 1);
    EXPECT_EQ(Values(quad->PropertyBlock().GetVector("_HSBC")), (std::vector<float>{0, 1, 0, 0}));

    effect.useOpacity = true;
    effect.useHSBC = true;
    // The reset reaches the renderer at once, with no step before the checks. It also restores the
    // fields, so the next frame has nothing old to apply again.
    effect.ResetPropertyBlock();
    EXPECT_EQ(effect.opacity, 1);
    EXPECT_EQ(effect.modified, effect.standardSettings);
    EXPECT_EQ(quad->PropertyBlock().GetFloat("_Opacity"), 1);
    EXPECT_EQ(Values(quad->PropertyBlock().GetVector("_HSBC")), (std::vector<float>{0, 1, 0, 0}));
}

// Covers two ways of appearing late: a sprite that was in the scene but hidden, and one created
// while the page is live.
TEST_F(EffectsTest, ASpriteShownAfterTheEffectWasEnabledJoinsTheGroup) {
    auto& effect = Group("Puddle", content, 1);
    Sprite("Water", &effect.GetObject(), {0, 0, 0});
    auto& frog = Sprite("Frog", &effect.GetObject(), {4, 0, 0}, false);
    Build();
    EXPECT_EQ(frog.GetObject().Layer(), LayerOf("Image Effects 1")) << "hidden sprites join at once";

    // One added later, while the page is shown, joins by the end of the frame.
    auto& late = host::World::Current().CreateObject("Splash", nullptr, &effect.GetObject());
    late.AddComponent<host::SpriteRenderer>();
    frog.GetObject().SetActive(true);
    runtime->Step();
    EXPECT_EQ(late.Layer(), LayerOf("Image Effects 1"));
    // The frog is centred at 4 and one unit wide, so once shown it stretches the mask's bounds to
    // 4.5.
    EXPECT_EQ(effect.maskBounds.Max().x, 4.5f);
}

// The inner group's mask is drawn on the outer group's layer, so the inner picture passes through
// the outer effect as well. Switching either group off must hand its sprites to whatever still
// surrounds them.
TEST_F(EffectsTest, NestedGroupsDrawInnerMasksOnTheOuterLayerAndDisablingTheOuterLeavesTheInnerWorking) {
    auto& outer = Group("Street", content, 1);
    auto& lamp = Sprite("Lamp", &outer.GetObject(), {-2, 0, 0});
    // A layer other than Default shows later that the group restores the layer a sprite had and
    // not a fixed one.
    lamp.GetObject().SetLayer(LayerOf("UI"));
    auto& inner = Group("Puddle", &outer.GetObject(), 2);
    auto& water = Sprite("Water", &inner.GetObject(), {2, 0, 0});
    Build();

    EXPECT_EQ(lamp.GetObject().Layer(), LayerOf("Image Effects 1"));
    EXPECT_EQ(water.GetObject().Layer(), LayerOf("Image Effects 2"));
    EXPECT_EQ(inner.mask->Layer(), LayerOf("Image Effects 1"));
    EXPECT_EQ(outer.mask->Layer(), LayerOf("Default"));
    EXPECT_EQ(EffectCameras().size(), 2u);
    // The outer bounds run from the lamp's left edge, -2 - 0.5, to the inner water's right edge, 2
    // + 0.5, so nested content counts.
    EXPECT_EQ(outer.maskBounds.Min().x, -2.5f);
    EXPECT_EQ(outer.maskBounds.Max().x, 2.5f);

    outer.SetEnabled(false);
    runtime->Step();
    EXPECT_EQ(lamp.GetObject().Layer(), LayerOf("UI")) << "back on the layer it had";
    EXPECT_EQ(water.GetObject().Layer(), LayerOf("Image Effects 2"));
    EXPECT_FALSE(outer.mask->ActiveSelf());
    EXPECT_EQ(inner.mask->Layer(), LayerOf("Default")) << "no group around it now";
    EXPECT_TRUE(inner.mask->ActiveSelf());

    // Both changes happen before one step, so the result must not depend on a frame in between.
    outer.SetEnabled(true);
    inner.SetEnabled(false);
    runtime->Step();
    EXPECT_EQ(water.GetObject().Layer(), LayerOf("Image Effects 1")) << "taken by the group around it";
    EXPECT_EQ(lamp.GetObject().Layer(), LayerOf("Image Effects 1"));
    // Disabling a group leaves its effect camera in place, ready for use again.
    EXPECT_EQ(EffectCameras().size(), 2u);
}

// Repeated switching must return the sprite to its layer each time and reuse the same mask and
// camera. Changing the layer and destroying the effect then replace or free what belonged to it.
TEST_F(EffectsTest, EnablingDisablingAndDestroyingLeaveNoCameraLayerOrTextureBehind) {
    auto& effect = Group("Puddle", content, 1);
    auto& water = Sprite("Water", &effect.GetObject(), {0, 0, 0});
    Build();
    int live = host::RenderTexture::LiveCount();
    host::Ref<host::SceneObject> mask = effect.mask; // a Ref: the old mask is freed once replaced
    for (int round = 0; round < 3; ++round) {
        effect.SetEnabled(false);
        runtime->Step();
        EXPECT_EQ(water.GetObject().Layer(), LayerOf("Default"));
        // A disabled effect hides its mask and keeps it.
        EXPECT_FALSE(mask->ActiveSelf());
        effect.SetEnabled(true);
        runtime->Step();
        EXPECT_EQ(water.GetObject().Layer(), LayerOf("Image Effects 1"));
        EXPECT_EQ(effect.mask.Get(), mask.Get()) << "the mask is reused";
    }
    EXPECT_EQ(EffectCameras().size(), 1u);
    EXPECT_EQ(host::RenderTexture::LiveCount(), live);

    // A new layer number: a camera for it, a new mask, the sprites on the new layer.
    effect.layer = 4;
    // Setting the number alone is not enough here; this call moves the group to the new layer.
    effect.ChangeLayer();
    runtime->Step();
    EXPECT_EQ(water.GetObject().Layer(), LayerOf("Image Effects 4"));
    EXPECT_FALSE(mask);
    // The camera for layer 1 stays beside the new one for layer 4.
    EXPECT_EQ(EffectCameras().size(), 2u);

    host::Ref<host::SceneObject> newMask = effect.mask;
    // Removes the effect component but not its object, so the water sprite is still there and must
    // return to its old layer.
    host::Destroy(&effect);
    runtime->Step();
    EXPECT_EQ(water.GetObject().Layer(), LayerOf("Default"));
    EXPECT_FALSE(newMask) << "the mask goes with its effect";

    host::Destroy(root);
    runtime->Step();
    // With the page gone, the textures of both effect cameras must be gone as well.
    EXPECT_EQ(host::RenderTexture::LiveCount(), 0);
}

// The scene already holds a camera with the name and layer mask that the group needs. It must be
// taken over and not doubled, with its unusable material replaced.
TEST_F(EffectsTest, AnExistingEffectCameraIsReusedWithAFreshMaterialWhenItsShaderCannotRun) {
    auto& stale = builder->Object("Image Effect Camera 1", cameraObject);
    auto& staleCamera = builder->Add<host::Camera>(stale);
    staleCamera.cullingMask = host::Layers::GetMask({"Image Effects 1"});
    auto& staleEffect = builder->Add<OrlindImageEffectsCamera>(stale);
    staleEffect.filterCamera = &staleCamera;
    // A camera without material ignores sizes.
    staleEffect.UpdateTexture(64, 64);
    EXPECT_FALSE(staleEffect.Texture().IsAlive());
    // The false marks this shader as one that cannot run, which makes the group replace the
    // material.
    staleEffect.material = std::make_shared<host::Material>(std::make_shared<host::Shader>("Old Filter", false));

    auto& effect = Group("Puddle", content, 1);
    Sprite("Water", &effect.GetObject(), {0, 0, 0});
    Build();
    ASSERT_EQ(EffectCameras().size(), 1u);
    EXPECT_EQ(EffectCameras()[0], &staleEffect);
    EXPECT_EQ(staleEffect.material->ShaderName(), "Image Effects/Filter");
    // The effect uses the camera's new material itself, so the two stay linked.
    EXPECT_EQ(effect.material, staleEffect.material);
    // Taking the camera over also marks it as not to be saved, like one made by the group.
    EXPECT_TRUE(stale.HasHideFlag(host::HideFlags::DontSave));
}

// In multipage mode the page camera already draws into a texture of its own. An effect camera
// created then has to get a separate target and leave the page's texture alive and in place.
TEST_F(EffectsTest, AnEffectCameraMadeDuringAPageTurnLeavesThePageTextureAlone) {
    Build();
    viewport->EnableMultipageMode();
    host::RenderTexture pageTexture = camera->targetTexture;
    ASSERT_TRUE(pageTexture.IsAlive());

    // Made after multipage mode starts, so the effect camera is set up while the page camera has a
    // target.
    auto& o = host::World::Current().CreateObject("Puddle", nullptr, content);
    o.AddComponent<host::SortingGroup>();
    auto& effect = o.AddComponent<OrlindImageEffects>();
    runtime->Step();
    EXPECT_TRUE(pageTexture.IsAlive());
    EXPECT_EQ(camera->targetTexture, pageTexture);
    EXPECT_NE(EffectCameras().at(0)->Texture(), pageTexture);
    EXPECT_TRUE(effect.IsWorkingGroup());
}

// A layer number without a matching layer falls back to layer 1 and still works. A group outside a
// page reports an error, gets no mask and leaves its sprite on Default, where it can still be
// drawn.
TEST_F(EffectsTest, BadLayersAndPagesWithoutACameraAreReportedAndShowNothing) {
    host::LogCapture log;
    auto& effect = Group("Puddle", content, 99);
    Sprite("Water", &effect.GetObject(), {0, 0, 0});
    Build();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "there is no layer 'Image Effects 99'; layer 1 is used."));
    EXPECT_EQ(effect.layer, 1);

    // A second scene in the same runtime, without a Page, so the lookup for a page camera finds
    // none even though another page is live.
    host::SceneBuilder loose("Loose");
    auto& lonely = loose.Object("Lonely");
    loose.Add<host::SortingGroup>(lonely);
    auto& orphan = loose.Add<OrlindImageEffects>(lonely);
    auto& sprite = loose.Add<host::SpriteRenderer>(loose.Object("Sprite", &lonely));
    loose.Build();
    runtime->Step();
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "OrlindImageEffects on 'Lonely': its page has no page camera"));
    EXPECT_FALSE(orphan.mask);
    EXPECT_EQ(sprite.GetObject().Layer(), LayerOf("Default"));
}

} // namespace
} // namespace EffectsTest
