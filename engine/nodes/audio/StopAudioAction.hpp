#pragma once
#include <string>
#include <vector>

#include "engine/nodes/audio/PlayAudioActionBase.hpp"

namespace Wendle::Engine {

// Stops, with a fade, the sound of the play-audio nodes of its object (all of them, or those of its label),
// or global sound (all of it, or that of its label anywhere).
class StopAudioAction : public Action {
public:
    WENDLE_NODE_INFO("Stop Audio", "Audio", false)

    float fadeOutTime = 0;
    bool global = false;
    bool skipOnEnd = false;
    // The label as book data of an older layout kept it; moved into `label` when the node is created.
    std::string oldLabelReference;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    std::vector<host::Ref<PlayAudioActionBaseBase>> PlayNodes();
    std::vector<host::Ref<PlayAudioActionBaseBase>> playNodes_;
    bool collected_ = false;
};

} // namespace Wendle::Engine
