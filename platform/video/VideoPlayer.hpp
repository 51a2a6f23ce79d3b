#pragma once
#include <memory>
#include <string>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/RenderTexture.hpp"

namespace host {

// A video clip as the player reads it: its picture size in pixels and its length in seconds. No frame is
// decoded; the clip is its description.
struct VideoClip {
    std::string name;
    int width = 0;
    int height = 0;
    double length = 0;
    void Fields(FieldVisitor& v);
    // A clip with a usable size and length (a side of 1 to RenderTexture::MaxSide pixels, a finite length
    // from 0 to a day).
    bool IsUsable() const;
};

// Plays a video clip into its target texture. Preparing takes PrepareFrames frames from the request; a play
// asked before then starts as soon as the clip is prepared. Playback runs on scaled time for the clip's
// length, then stops at its end (raising loopPointReached) and stays prepared.
class VideoPlayer : public Component {
public:
    static constexpr int PrepareFrames = 3;

    std::shared_ptr<const VideoClip> clip;
    RenderTexture targetTexture;
    Event<> loopPointReached;

    // Changing the clip drops what was prepared and any playback.
    void SetClip(std::shared_ptr<const VideoClip> value);
    void Prepare();
    void Play();
    void Stop();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // Seconds played of the clip.
    double time() const { return time_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playAsked_ = false;
    int framesPreparing_ = 0;
    double time_ = 0;
};

} // namespace host
