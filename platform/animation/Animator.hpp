#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimatorController.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// The current state of one layer, as the animator's last update left it.
struct AnimatorStateInfo {
    std::string name;
    int32_t fullPathHash = 0;
    float length = 0;
    float normalizedTime = 0;
    bool IsName(const std::string& state) const { return !name.empty() && name == state; }
};

// Plays the states of its controller (`controller`, a controller file of the title). It advances in the
// frame's animation step while it is enabled: Play and SetTrigger take effect at the next update, a state
// whose length has passed goes on to its next state. Enabling it starts every layer again at its default
// state. A controller that cannot be loaded is logged once and leaves the animator without states.
class Animator : public Component {
public:
    AssetRef controller;

    void Fields(FieldVisitor& v) override;

    // Enters the state of that name on the layer at the next update; an unknown name is logged.
    void Play(const std::string& stateName, int layer = 0);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int LayerCount() const;

    // Uses this controller instead of the field's (tests and code-built objects).
    void SetController(std::shared_ptr<const AnimatorController> c);
    // One animation step of `delta` seconds (the frame's animation phase calls it).
    void Advance(float delta);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0;
        int pending = -1; // a state asked for by Play
    };
    void Load();
    void Restart();
    void Enter(size_t layer, int state);

    std::shared_ptr<const AnimatorController> controller_;
    bool loaded_ = false;
    std::vector<LayerState> layers_;
    std::vector<std::string> triggers_;
};

} // namespace host
