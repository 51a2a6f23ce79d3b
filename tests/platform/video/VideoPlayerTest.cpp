// The video player stand-in: prepared a few frames after it is asked, playing for the clip's length on
// scaled time; render textures whose contents can be lost and blits that record what they copied.
#include <gtest/gtest.h>

#include "../HostTestComponents.hpp"
#include "render/RenderTexture.hpp"
#include "textures/Texture2D.hpp"
#include "time/Clock.hpp"
#include "video/VideoPlayer.hpp"

HOSTTEST_REGISTER_COMPONENTS();

namespace {

class VideoPlayerTest : public hosttest::HostTest {};

TEST_F(VideoPlayerTest, APlayAskedBeforeThePlayerIsPreparedStartsOnceItIsAndLastsTheClipOnScaledTime) {
    AddScene("Video", R"([{"id": 1, "name": "Player", "components": [{"id": 2, "type": "Host.VideoPlayer"}]}])");
    Load("Video");
    auto& player = Comp<host::VideoPlayer>("Player");
    player.SetClip(std::make_shared<host::VideoClip>(host::VideoClip{"clip", 64, 32, 1.0}));
    int ended = 0;
    player.loopPointReached.Subscribe([&ended] { ++ended; });
    player.Play();
    for (int i = 1; i < host::VideoPlayer::PrepareFrames; ++i) {
        runtime->Step(0.01);
        EXPECT_FALSE(player.isPrepared()) << i;
    }
    runtime->Step(0.01);
    EXPECT_TRUE(player.isPrepared());
    EXPECT_TRUE(player.isPlaying());
    host::Clock::SetTimeScale(2);
    for (int i = 0; i < 4; ++i)
        runtime->Step(0.1);
    EXPECT_TRUE(player.isPlaying());
    runtime->Step(0.1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(player.isPrepared());
    host::Clock::SetTimeScale(1);

    // A clip without a usable size or length is refused.
    player.SetClip(std::make_shared<host::VideoClip>(host::VideoClip{"bad", 0, 32, 1.0}));
    host::LogCapture log;
    player.Prepare();
    runtime->StepFrames(host::VideoPlayer::PrepareFrames + 1);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_TRUE(log.Contains("no usable clip"));
}

TEST_F(VideoPlayerTest, ARenderTextureThatLostItsContentsReadsAsNotCreatedUntilSomethingIsCopiedIn) {
    auto texture = host::RenderTexture::GetTemporary(16, 16);
    auto picture = std::make_shared<host::Texture2D>(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(texture.BlitSource(), nullptr);
    host::RenderTexture::Blit(picture, texture);
    EXPECT_EQ(texture.BlitSource(), picture);
    texture.LoseContents();
    EXPECT_TRUE(texture.IsAlive());
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.BlitSource(), nullptr);
    host::RenderTexture::Blit(picture, texture);
    EXPECT_TRUE(texture.IsCreated());
    host::RenderTexture::ReleaseTemporary(texture);
    EXPECT_FALSE(texture.IsCreated());
    host::RenderTexture::Blit(picture, texture); // a released handle takes nothing
    EXPECT_EQ(texture.BlitSource(), nullptr);
    // A slot handed out again starts with contents of its own.
    auto again = host::RenderTexture::GetTemporary(16, 16);
    EXPECT_TRUE(again.IsCreated());
    EXPECT_EQ(again.BlitSource(), nullptr);
    host::RenderTexture::ReleaseTemporary(again);
}

} // namespace
