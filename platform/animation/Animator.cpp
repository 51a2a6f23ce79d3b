#include "animation/Animator.hpp"

#include <algorithm>

#include "animation/AnimationAssets.hpp"
#include "animation/AnimationPhase.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Animator, "Host.Animator");

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    if (v.Reading())
        loaded_ = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    loaded_ = true;
    Restart();
}

void Animator::Load() {
    if (loaded_)
        return;
    loaded_ = true;
    controller_.reset();
    if (!controller.IsSet())
        return;
    try {
        controller_ = AnimationAssets::LoadController(controller.path);
    } catch (const std::exception& e) {
        Log::Error("Animator on '" + GetObject().Name() + "': " + e.what());
    }
}

void Animator::Awake() {
    Load();
}

void Animator::Restart() {
    layers_.clear();
    triggers_.clear();
    if (!controller_)
        return;
    for (auto& layer : controller_->Layers())
        layers_.push_back(LayerState{std::max(0, layer.StateIndex(layer.defaultState)), 0, -1});
}

void Animator::OnEnable() {
    Load();
    Restart();
    AnimationPhase::Add(*this);
}

void Animator::OnDisable() {
    AnimationPhase::Remove(*this);
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

void Animator::Play(const std::string& stateName, int layer) {
    if (layer < 0 || layer >= LayerCount()) {
        Log::Warning("Animator on '" + GetObject().Name() + "' has no layer " + std::to_string(layer) + ".");
        return;
    }
    int index = controller_->Layers()[layer].StateIndex(stateName);
    if (index < 0) {
        Log::Warning("Animator on '" + GetObject().Name() + "' has no state '" + stateName + "'.");
        return;
    }
    layers_[layer].pending = index;
}

void Animator::SetTrigger(const std::string& name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
        triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    const auto& l = controller_->Layers()[layer];
    const auto& s = l.states[layers_[layer].state];
    return {s.name, AnimatorController::FullPathHash(l.name, s.name), s.length, layers_[layer].time / s.length};
}

void Animator::Enter(size_t layer, int state) {
    layers_[layer].state = state;
    layers_[layer].time = 0;
}

void Animator::Advance(float delta) {
    if (!controller_)
        return;
    auto triggers = std::move(triggers_);
    triggers_.clear();
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& layer = controller_->Layers()[i];
        LayerState& ls = layers_[i];
        if (ls.pending >= 0) {
            Enter(i, ls.pending);
            ls.pending = -1;
        } else {
            ls.time += delta;
            // One step goes on by at most one state, so a chain of short states cannot loop within a frame.
            const auto& s = layer.states[ls.state];
            if (ls.time >= s.length && !s.next.empty())
                Enter(i, layer.StateIndex(s.next));
        }
        for (auto& t : layer.triggers) {
            if (std::find(triggers.begin(), triggers.end(), t.trigger) == triggers.end())
                continue;
            if (!t.from.empty() && layer.states[ls.state].name != t.from)
                continue;
            Enter(i, layer.StateIndex(t.to));
            std::erase(triggers, t.trigger);
            break;
        }
    }
    // A trigger that no transition took stays set, as the platform keeps it.
    for (auto& t : triggers)
        SetTrigger(t);
}

} // namespace host
