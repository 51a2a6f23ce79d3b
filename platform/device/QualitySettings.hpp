#pragma once
#include <string>
#include <vector>

#include "registry/EnumNames.hpp"

namespace host {

// The graphics tiers the platform sorts devices into, lowest first.
enum class GraphicsTier { Tier1, Tier2, Tier3 };

// The platform's quality levels ("Low", "Medium", "High", in that order) with the current one, and the
// active graphics tier. Nothing is drawn here, so a level is only recorded. Values live as long as the
// current runtime; without one the defaults are read and changes are dropped.
class QualitySettings {
public:
    static constexpr int DefaultLevel = 2;

    static const std::vector<std::string>& Names();
    static int GetQualityLevel();
    // Sets the current level; an index beyond the list is clamped to it, with a warning. Whether the change
    // was applied with its expensive parts (anti-aliasing and the like) is recorded.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static bool LastChangeAppliedExpensiveChanges();

    static GraphicsTier ActiveTier();
    static void SetActiveTier(GraphicsTier tier);
};

} // namespace host

HOST_ENUM_NAMES(host::GraphicsTier, {host::GraphicsTier::Tier1, "Tier1"}, {host::GraphicsTier::Tier2, "Tier2"},
                {host::GraphicsTier::Tier3, "Tier3"});
