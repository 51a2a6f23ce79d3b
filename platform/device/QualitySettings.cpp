/*
 * Holds the quality level, the flag of its last change and the graphics tier in one state object
 * per runtime, which every accessor except Names() fetches through State(). The getters' fallback
 * values repeat the initial values of QualityState, so the two must change together.
 */
#include "device/QualitySettings.hpp"

#include <algorithm>
#include <memory>

#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace host {
namespace {

struct QualityState {
    int level = QualitySettings::DefaultLevel;
    bool expensive = true;
    GraphicsTier tier = GraphicsTier::Tier3;
    EventToken keep;
    static void Install(Runtime& runtime, const std::shared_ptr<QualityState>& state) {
        // An empty hook whose capture shares ownership of the state, keeping it alive while the
        // hook exists.
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};

QualityState* State() {
    return RuntimeLocal<QualityState>::Get();
}

} // namespace

const std::vector<std::string>& QualitySettings::Names() {
    // The position in this list is the level's index, so DefaultLevel, 2, means "High".
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}

int QualitySettings::GetQualityLevel() {
    auto* state = State();
    return state ? state->level : DefaultLevel;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    auto* state = State();
    if (!state)
        return;
    const int last = static_cast<int>(Names().size()) - 1;
    // With three names the last index is 2: a request for 5 becomes 2, and -1 becomes 0.
    if (index < 0 || index > last) {
        Log::Warning("There is no quality level " + std::to_string(index) + "; the nearest one is used.");
        index = std::clamp(index, 0, last);
    }
    state->level = index;
    state->expensive = applyExpensiveChanges;
}

bool QualitySettings::LastChangeAppliedExpensiveChanges() {
    auto* state = State();
    return state ? state->expensive : true;
}

GraphicsTier QualitySettings::ActiveTier() {
    auto* state = State();
    return state ? state->tier : GraphicsTier::Tier3;
}

void QualitySettings::SetActiveTier(GraphicsTier tier) {
    if (auto* state = State())
        state->tier = tier;
}

} // namespace host
