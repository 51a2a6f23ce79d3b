#pragma once

#include "animation/PlayableDirector.hpp"
#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Plays a timeline on a director with a wrap mode and, with an onEnd chain, continues at its end: under
// Hold once the director's time has reached the duration, otherwise once the director no longer plays.
class PlayTimelineAction : public Action {
public:
    WENDLE_NODE_INFO("Play Timeline", "Animation", false)

    host::Ref<host::PlayableDirector> director;
    host::AssetRef timeline;
    host::DirectorWrapMode wrapMode = host::DirectorWrapMode::None;
    host::Ref<Action> onEnd;

    void Perform() override;
    BookMetadata::EngineVersion GetMinimumVersion() const override;
    std::string ToString() const override { return "Play timeline \"" + timeline.path + "\""; }
    void Fields(host::FieldVisitor& v) override;

private:
    host::FrameTask WaitForEnd();
};

} // namespace Wendle::Engine
