#pragma once
#include <string>

#include "animation/Animator.hpp"
#include "engine/graph/Action.hpp"
#include "engine/pages/IExitedPageListener.hpp"

namespace Wendle::Engine {

// Plays an animator state by name and, with an onEnd chain, continues once it has played to its end or
// another state has become current, as the state's layer shows it. With replayOnReEnter, leaving the page
// rebinds the animator, so the page starts fresh when it is entered again.
class PlayAnimationAction : public Action, public IExitedPageListener {
public:
    WENDLE_NODE_INFO("Play Animation", "Animation", false)

    // "Reaced" is the name stored in books.
    enum class EndDetectionMode { StateNameChanged = 0, EndTimeReaced = 1 };

    host::Ref<host::Animator> animator;
    std::string animationState;
    host::Ref<Action> onEnd;
    bool replayOnReEnter = false;
    EndDetectionMode endDetectionMode = EndDetectionMode::StateNameChanged;

    void Perform() override;
    void OnExitedPage() override;

    std::string ToString() const override { return "Play animation \"" + animationState + "\""; }
    void Fields(host::FieldVisitor& v) override;

private:
    host::FrameTask WaitForEnd(int layer);
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::PlayAnimationAction::EndDetectionMode,
                {Wendle::Engine::PlayAnimationAction::EndDetectionMode::StateNameChanged, "StateNameChanged"},
                {Wendle::Engine::PlayAnimationAction::EndDetectionMode::EndTimeReaced, "EndTimeReaced"});
