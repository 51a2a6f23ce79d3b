/*
 * Compares a configured day with today and passes the yes or no to Branch, which continues the
 * chain. The clock is read on each perform, so the same node can answer differently after
 * midnight.
 */
#include "engine/nodes/time/CalendarAction.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(CalendarAction, "Wendle.Engine.CalendarAction");

void CalendarAction::Fields(host::FieldVisitor& v) {
    ConditionAction::Fields(v);
    v.Field("dateComparisonType", dateComparisonType);
    v.Field("day", day);
    v.Field("month", month);
    v.Field("year", year);
}

void CalendarAction::Reset() {
    host::DateTime today = host::Clock::Today();
    day = today.Day();
    month = today.Month();
    year = today.Year();
}

void CalendarAction::Perform() {
    // Throws for a date no calendar has; the chain logs the failed step.
    host::DateTime configured(year, month, day);
    // The kind is set to Unspecified to match `configured`, which is built from bare numbers.
    host::DateTime today = host::Clock::Today().WithKind(host::DateTimeKind::Unspecified);
    using C = DateComparison;
    // With 10 March configured and 12 March today, the last case applies: Before and
    // BeforeOrExactly hold, the other three do not.
    bool holds = false;
    if (configured > today)
        holds = dateComparisonType == C::After || dateComparisonType == C::AfterOrExactly;
    else if (configured == today)
        holds = dateComparisonType == C::BeforeOrExactly || dateComparisonType == C::Exactly ||
                dateComparisonType == C::AfterOrExactly;
    else
        holds = dateComparisonType == C::Before || dateComparisonType == C::BeforeOrExactly;
    Branch(holds);
}

} // namespace Wendle::Engine
