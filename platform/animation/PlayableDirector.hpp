#pragma once
#include <memory>

#include "animation/TimelineAsset.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// Plays its timeline (`playableAsset`, a timeline file of the title) from its start to its end, in the
// frame's animation step while it is enabled, and then stops. A timeline that cannot be loaded is logged
// and plays for no time.
class PlayableDirector : public Component {
public:
    AssetRef playableAsset;

    void Fields(FieldVisitor& v) override;

    double Duration();
    double Time() const { return time_; }
    bool IsPlaying() const { return playing_; }
    void Play();
    void Stop();
    // Stops and goes back to the timeline's first frame.
    void Rewind();

    // Uses this timeline instead of the field's (tests and code-built objects).
    void SetTimeline(std::shared_ptr<const TimelineAsset> timeline);
    void Advance(double delta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Load();
    std::shared_ptr<const TimelineAsset> timeline_;
    bool loaded_ = false;
    bool playing_ = false;
    double time_ = 0;
};

} // namespace host
