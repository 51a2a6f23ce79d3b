/*
 * Perform enables the director if needed, starts a timeline on it and, when onEnd is set, starts
 * WaitForEnd, which checks the director frame by frame and then runs the chain.
 */
#include "engine/nodes/animation/PlayTimelineAction.hpp"

#include "animation/AnimationAssets.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PlayTimelineAction, "Wendle.Engine.PlayTimelineAction");

void PlayTimelineAction::Perform() {
    host::PlayableDirector& d = *director;
    if (!d.IsActiveAndEnabled())
        d.SetEnabled(true);
    if (timeline.IsSet())
        d.Play(host::AnimationAssets::LoadTimeline(timeline.path), wrapMode);
    else {
        // With no asset set, the director plays what it already holds. This Play takes no wrap
        // mode, and the time is put back to 0 so that it does not resume midway.
        d.extrapolationMode = wrapMode;
        d.SetTime(0);
        d.Play();
    }
    if (onEnd)
        StartTask(WaitForEnd());
}

host::FrameTask PlayTimelineAction::WaitForEnd() {
    // A held timeline stays playing at its end: its end is the time reaching the duration.
    auto ended = [this] {
        auto* d = director.Get();
        if (!d)
            return false;
        if (!d->IsPlaying())
            return true;
        return wrapMode == host::DirectorWrapMode::Hold && d->Time() >= d->Duration();
    };
    while (!ended())
        co_await host::NextFrameWait{};
    ActionExtensions::Do(onEnd, this);
}

BookMetadata::EngineVersion PlayTimelineAction::GetMinimumVersion() const {
    // Never below 0.19: a base version of 0.0 gives 0.19, while 1.13 stays 1.13.
    return BookMetadata::EngineVersion::Max(Action::GetMinimumVersion(), {0, 19});
}

void PlayTimelineAction::Fields(host::FieldVisitor& v) {
    Action::Fields(v);
    v.Field("director", director);
    v.Field("timeline", timeline);
    v.Field("wrapMode", wrapMode);
    v.Field("onEnd", onEnd);
}

} // namespace Wendle::Engine
