/*
 * Measures an object's sound once per frame and starts a chain when the level crosses the
 * threshold upwards or downwards. Start must run first, because it sizes the buffer that Update
 * refills and presets the timer.
 */
#include "engine/nodes/audio/AudioLevelListener.hpp"

#include <algorithm>
#include <cmath>

#include "audio/AudioSettings.hpp"
#include "engine/audio/AudioManager.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(AudioLevelListener, "Wendle.Engine.AudioLevelListener");

void AudioLevelListener::Start() {
    buffer_.assign(host::AudioSettings::DspBufferLength, 0.0f);
    // A full timer lets the first crossing fire without waiting.
    timer_ = hold;
}

void AudioLevelListener::Update() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    level_ = 0;
    if (host::SceneObject* source = element.Get(); source && AudioManager::Instance()) {
        AudioManager::GetOutputData(source, buffer_, 0);
        double sum = 0;
        for (float sample : buffer_)
            sum += double(sample) * sample;
        // Samples of 0.5 and -0.5 average 0.25 when squared, so the level is 0.5. The check for an
        // empty buffer avoids a division by zero.
        level_ = buffer_.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / double(buffer_.size())));
    }
    if (timer_ >= hold) {
        // above_ lets each chain run once per crossing, and a level equal to the threshold counts
        // as quiet. A crossing during the hold is taken up afterwards if the level is still
        // across.
        if (level_ > amplitudeThreshold && !above_) {
            above_ = true;
            timer_ = 0;
            Trigger(onLevelAboveThreshold);
        } else if (level_ <= amplitudeThreshold && above_) {
            above_ = false;
            timer_ = 0;
            Trigger(onLevelBelowThreshold);
        }
    }
    timer_ += host::Clock::DeltaTime();
}

std::string AudioLevelListener::ToString() const {
    if (!element)
        return "Start action when audio passes \na threshold";
    return "Start action when audio for " + element.Get()->Name() + " \npasses a threshold";
}

void AudioLevelListener::Fields(host::FieldVisitor& v) {
    Listener::Fields(v);
    v.Field("element", element);
    v.Field("amplitudeThreshold", amplitudeThreshold);
    v.Field("hold", hold);
    v.Field("onLevelAboveThreshold", onLevelAboveThreshold);
    v.Field("onLevelBelowThreshold", onLevelBelowThreshold);
}

} // namespace Wendle::Engine
