/*
 * Plays a timeline by moving a time value and writing each track's number into a component through
 * that component's own Fields. The timeline is loaded on first need and kept until the asset field
 * is read again or SetTimeline replaces it. Advance moves the time, applies the wrap mode at the
 * end and then evaluates. SetTime, Play and Stop change only the director's state, so their effect
 * shows at the next Evaluate.
 */
#include "animation/PlayableDirector.hpp"

#include <algorithm>
#include <cmath>

#include "animation/AnimationAssets.hpp"
#include "animation/AnimationPhase.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(PlayableDirector, "Host.PlayableDirector");

void PlayableDirector::Fields(FieldVisitor& v) {
    v.Field("playableAsset", playableAsset);
    v.Field("extrapolationMode", extrapolationMode);
    if (v.Reading())
        loaded_ = false;
}

void PlayableDirector::SetTimeline(std::shared_ptr<const TimelineAsset> timeline) {
    timeline_ = std::move(timeline);
    reported_.clear();
    loaded_ = true;
}

void PlayableDirector::Load() {
    if (loaded_)
        return;
    // Set before the attempt, so a file that fails is logged once and not tried again until Fields
    // reads the asset again.
    loaded_ = true;
    timeline_.reset();
    reported_.clear();
    if (!playableAsset.IsSet())
        return;
    try {
        timeline_ = AnimationAssets::LoadTimeline(playableAsset.path);
    } catch (const std::exception& e) {
        Log::Error("PlayableDirector on '" + GetObject().Name() + "': " + e.what());
    }
}

double PlayableDirector::Duration() {
    Load();
    return timeline_ ? timeline_->duration : 0;
}

void PlayableDirector::SetTime(double time) {
    time_ = std::isfinite(time) ? std::clamp(time, 0.0, Duration()) : 0;
}

void PlayableDirector::Play() {
    Load();
    playing_ = true;
    if (time_ >= Duration())
        time_ = 0;
}

void PlayableDirector::Play(std::shared_ptr<const TimelineAsset> timeline, DirectorWrapMode mode) {
    // SetTimeline marks the timeline as loaded, so the Load inside Play() does not replace it with
    // playableAsset.
    SetTimeline(std::move(timeline));
    extrapolationMode = mode;
    time_ = 0;
    Play();
}

void PlayableDirector::Stop() {
    playing_ = false;
    time_ = 0;
}

void PlayableDirector::Evaluate() {
    evaluated_ = time_;
    if (!timeline_ || timeline_->tracks.empty())
        return;
    reported_.resize(timeline_->tracks.size());
    for (size_t i = 0; i < timeline_->tracks.size(); ++i) {
        const TimelineFloatTrack& track = timeline_->tracks[i];
        SceneObject* target = track.object.empty() ? &GetObject() : GetObject().Find(track.object);
        Component* component = nullptr;
        if (target)
            for (auto* c : target->GetComponents())
                if (c->TypeName() == track.component) {
                    component = c;
                    break;
                }
        bool written = false;
        if (component) {
            // A document with just this field is read into the component, so the component's own
            // checks on reading run on the value too. A field name the component does not ask for
            // is left among the unknown fields and counts as not written.
            Json data = Json::object();
            data[track.field] = track.ValueAt(time_);
            FieldVisitor visitor(true, data, nullptr, timeline_->name, FieldErrorPolicy::Refuse);
            try {
                component->Fields(visitor);
                written = visitor.UnknownFields().empty();
            } catch (const std::exception&) {
                written = false; // not a number field
            }
        }
        if (!written && !reported_[i]) {
            reported_[i] = true;
            Log::Error("PlayableDirector on '" + GetObject().Name() + "': the timeline '" + timeline_->name +
                       "' moves the number '" + track.field + "' of " + track.component + " on '" +
                       (track.object.empty() ? GetObject().Name() : track.object) + "', which is not there.");
        }
    }
}

void PlayableDirector::Rewind() {
    Stop();
    Evaluate();
}

void PlayableDirector::Advance(double delta) {
    if (!playing_)
        return;
    // Without a timeline the duration is 0, so the first step already reaches the end.
    const double duration = Duration();
    time_ += delta;
    if (time_ >= duration) {
        switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            time_ = duration;
            break;
        case DirectorWrapMode::Loop:
            // With a duration of 4, a time of 3.5 plus a step of 1 gives 4.5 and goes on at 0.5,
            // so the overshoot is kept. A duration of 0 is handled apart because fmod would return
            // not a number.
            time_ = duration > 0 ? std::fmod(time_, duration) : 0;
            break;
        case DirectorWrapMode::None:
            time_ = duration;
            playing_ = false;
            break;
        }
    }
    // Comes after the switch, so a director that has just stopped under None still shows the final
    // values.
    Evaluate();
}

void PlayableDirector::OnEnable() {
    Load();
    AnimationPhase::Add(*this);
}

void PlayableDirector::OnDisable() {
    AnimationPhase::Remove(*this);
}

} // namespace host
