#pragma once
#include <cstdint>

#include "engine/graph/Action.hpp"
#include "registry/EnumNames.hpp"

namespace Wendle::Engine {

// Branches on where the configured date lies against today's local date: yes when the comparison holds.
// An impossible date fails the step.
class CalendarAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Calendar Event", "Time", false)

    // How the configured date must lie against today.
    enum class DateComparison : int32_t { Before = 0, BeforeOrExactly = 1, Exactly = 2, After = 3, AfterOrExactly = 4 };

    DateComparison dateComparisonType = DateComparison::Exactly;
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 2000;

    void Perform() override;
    void Fields(host::FieldVisitor& v) override;

    // Authoring: a new node is set to the day it is added.
    void Reset();
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::CalendarAction::DateComparison,
                {Wendle::Engine::CalendarAction::DateComparison::Before, "Before"},
                {Wendle::Engine::CalendarAction::DateComparison::BeforeOrExactly, "BeforeOrExactly"},
                {Wendle::Engine::CalendarAction::DateComparison::Exactly, "Exactly"},
                {Wendle::Engine::CalendarAction::DateComparison::After, "After"},
                {Wendle::Engine::CalendarAction::DateComparison::AfterOrExactly, "AfterOrExactly"});
