/*
 * Simulates playback as a small state machine: a request to prepare counts frames in Update, and
 * playing then adds scaled time until the clip's length is reached. Play before the clip is
 * prepared is remembered in playAsked_ and honoured when the count completes.
 */
#include "video/VideoPlayer.hpp"

#include <cmath>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "time/Clock.hpp"

namespace host {

HOST_REGISTER_COMPONENT(VideoPlayer, "Host.VideoPlayer");

void VideoClip::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("width", width);
    v.Field("height", height);
    v.Field("length", length);
}

bool VideoClip::IsUsable() const {
    return width >= 1 && width <= RenderTexture::MaxSide && height >= 1 && height <= RenderTexture::MaxSide &&
           std::isfinite(length) && length >= 0 && length <= 86400;
}

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> value) {
    clip = std::move(value);
    preparing_ = prepared_ = playing_ = playAsked_ = false;
    framesPreparing_ = 0;
    time_ = 0;
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_)
        return;
    if (!clip || !clip->IsUsable()) {
        Log::Warning("The video player on '" + GetObject().Name() + "' has no usable clip to prepare.");
        return;
    }
    preparing_ = true;
    framesPreparing_ = 0;
}

void VideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
        return;
    }
    playAsked_ = true;
    Prepare();
}

// Leaves preparation alone: a clip still preparing becomes prepared but no longer starts by
// itself.
void VideoPlayer::Stop() {
    playing_ = playAsked_ = false;
    time_ = 0;
}

void VideoPlayer::Update() {
    // Prepare sets the count to 0, so the third Update reaches 3 and ends preparation. The return
    // below keeps that frame's delta out of the playback time, which starts with the fourth.
    if (preparing_ && ++framesPreparing_ >= PrepareFrames) {
        preparing_ = false;
        prepared_ = true;
        if (playAsked_) {
            playAsked_ = false;
            playing_ = true;
        }
        return;
    }
    if (!playing_ || !clip)
        return;
    time_ += Clock::DeltaTime();
    if (time_ >= clip->length) {
        playing_ = false;
        time_ = 0;
        // Raised last, after the state is reset, so a handler can call Play or SetClip without
        // being overwritten.
        loopPointReached.Raise();
    }
}

void VideoPlayer::OnDisable() {
    // A disabled player stops, as a real one does; what was prepared stays.
    playing_ = playAsked_ = false;
    time_ = 0;
}

} // namespace host
