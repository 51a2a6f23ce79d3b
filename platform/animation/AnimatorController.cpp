#include "animation/AnimatorController.hpp"

#include <cmath>
#include <set>
#include <stdexcept>

#include "hash/Hash128.hpp"
#include "registry/FieldVisitor.hpp"
#include "json/JsonReader.hpp"

namespace host {

void AnimatorController::State::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("next", next);
}

void AnimatorController::Trigger::Fields(FieldVisitor& v) {
    v.Field("trigger", trigger);
    v.Field("from", from);
    v.Field("to", to);
}

void AnimatorController::Layer::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("defaultState", defaultState);
    v.Field("states", states);
    v.Field("triggers", triggers);
}

int AnimatorController::Layer::StateIndex(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state)
            return static_cast<int>(i);
    return -1;
}

int32_t AnimatorController::FullPathHash(std::string_view layer, std::string_view state) {
    std::string path;
    path.reserve(layer.size() + 1 + state.size());
    path.append(layer).append(".").append(state);
    return static_cast<int32_t>(static_cast<uint32_t>(Hash128::Of(path).low));
}

namespace {
struct Document {
    std::vector<AnimatorController::Layer> layers;
    void Fields(FieldVisitor& v) { v.Field("layers", layers); }
};
} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string name, std::string_view text) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error("The animator controller '" + name + "' could not be read: " + why + ".");
    };
    auto read = TryReadJson(text, json_limits::AnimatorController, name);
    if (!read)
        throw fail(read.detail);
    Json doc = std::move(*read.value);
    if (!doc.is_object())
        throw fail("it is not a JSON object");
    Document parsed;
    try {
        FieldVisitor visitor(true, doc, nullptr, name, FieldErrorPolicy::Refuse);
        parsed.Fields(visitor);
    } catch (const std::exception& e) {
        throw fail(e.what());
    }
    if (parsed.layers.empty() || parsed.layers.size() > MaxLayers)
        throw fail("it needs 1 to " + std::to_string(MaxLayers) + " layers");
    std::set<std::string> layerNames;
    for (auto& layer : parsed.layers) {
        if (layer.name.empty() || !layerNames.insert(layer.name).second)
            throw fail("a layer has no name or the name of another layer");
        if (layer.states.empty() || layer.states.size() > MaxStates)
            throw fail("the layer '" + layer.name + "' needs 1 to " + std::to_string(MaxStates) + " states");
        if (layer.triggers.size() > MaxTriggers)
            throw fail("the layer '" + layer.name + "' has more than " + std::to_string(MaxTriggers) + " triggers");
        std::set<std::string> stateNames;
        for (auto& state : layer.states) {
            if (state.name.empty() || !stateNames.insert(state.name).second)
                throw fail("a state of the layer '" + layer.name + "' has no name or the name of another state");
            if (!std::isfinite(state.length) || state.length <= 0 || state.length > MaxLength)
                throw fail("the state '" + state.name + "' needs a length above 0 and at most 1000000 seconds");
        }
        for (auto& state : layer.states)
            if (!state.next.empty() && layer.StateIndex(state.next) < 0)
                throw fail("the state '" + state.name + "' goes on to '" + state.next + "', which is not a state");
        if (layer.defaultState.empty())
            layer.defaultState = layer.states.front().name;
        else if (layer.StateIndex(layer.defaultState) < 0)
            throw fail("the default state '" + layer.defaultState + "' is not a state");
        for (auto& t : layer.triggers) {
            if (t.trigger.empty())
                throw fail("a trigger of the layer '" + layer.name + "' has no name");
            if ((!t.from.empty() && layer.StateIndex(t.from) < 0) || layer.StateIndex(t.to) < 0)
                throw fail("the trigger '" + t.trigger + "' names a state that is not one");
        }
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::move(name);
    controller->layers_ = std::move(parsed.layers);
    return controller;
}

} // namespace host
