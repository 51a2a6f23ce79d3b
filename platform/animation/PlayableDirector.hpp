#pragma once
#include <memory>
#include <vector>

#include "animation/TimelineAsset.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// What a director does at its timeline's end: Hold stays at the end, still playing; Loop starts again
// from the beginning; None stops there.
enum class DirectorWrapMode { Hold, Loop, None };

// Plays its timeline (`playableAsset`, a timeline file of the title) in the frame's animation step while it
// is enabled, and at the end does what `extrapolationMode` says. A timeline that cannot be loaded is logged
// and plays for no time.
class PlayableDirector : public Component {
public:
    AssetRef playableAsset;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    void Fields(FieldVisitor& v) override;

    double Duration();
    double Time() const { return time_; }
    // Moves to a time within the timeline; the next evaluation shows it.
    void SetTime(double time);
    bool IsPlaying() const { return playing_; }
    // Plays from the current time, or from the beginning once the end was reached.
    void Play();
    // Plays that timeline from its beginning with that wrap mode.
    void Play(std::shared_ptr<const TimelineAsset> timeline, DirectorWrapMode mode);
    // Stops and goes back to the beginning.
    void Stop();
    // Shows the timeline at the current time (the last time shown: EvaluatedTime): each track's field takes
    // its value at that time. A track whose object, component or field is missing is logged once.
    void Evaluate();
    double EvaluatedTime() const { return evaluated_; }
    // Stops and shows the timeline's first frame again.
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
    double evaluated_ = 0;
    std::vector<bool> reported_; // per track: its missing target was logged
};

} // namespace host

#include "registry/EnumNames.hpp"
HOST_ENUM_NAMES(host::DirectorWrapMode, {host::DirectorWrapMode::Hold, "Hold"}, {host::DirectorWrapMode::Loop, "Loop"},
                {host::DirectorWrapMode::None, "None"});
