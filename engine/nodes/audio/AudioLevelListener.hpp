#pragma once
#include <string>
#include <vector>

#include "engine/graph/Listener.hpp"
#include "objects/SceneObject.hpp"

namespace Wendle::Engine {

// Starts a chain when the sound of a scene object (that of its unlabelled, non-global play-audio nodes)
// gets louder than a threshold, and another when it gets quiet again; after each crossing the next one
// waits at least `hold` seconds. Without an element the level is 0.
class AudioLevelListener : public Listener {
public:
    WENDLE_NODE_INFO("Expect Audio Level", "Audio", false)

    host::Ref<host::SceneObject> element;
    float amplitudeThreshold = 0;
    float hold = 0;
    host::Ref<Action> onLevelAboveThreshold;
    host::Ref<Action> onLevelBelowThreshold;

    // The level of the last frame: the root mean square of the element's output.
    float Level() const { return level_; }
    bool IsAbove() const { return above_; }

    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<float> buffer_;
    double timer_ = 0;
    float level_ = 0;
    bool above_ = false;
};

} // namespace Wendle::Engine
