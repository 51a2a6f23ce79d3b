#pragma once
#include <vector>

#include "math/Rect.hpp"
#include "registry/EnumNames.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::UI {

// The device's safe area as fractions of the screen: x and width over the screen's width, y and height over
// its height, origin at the bottom left. A screen of zero size has no covered margins: the whole rectangle.
class VelmoraUtility {
public:
    static host::Rect SafeAreaRelative();
};

// One setting per edge of a rectangle, in this order.
template <class T> struct PerEdgeValues {
    T left{};
    T bottom{};
    T top{};
    T right{};

    void Fields(host::FieldVisitor& v) {
        v.Field("left", left);
        v.Field("bottom", bottom);
        v.Field("top", top);
        v.Field("right", right);
    }
};

enum class SafeAreaEvaluationMode { Safe = 0, SafeBalanced = 1, Zero = 2 };
enum class SafeAreaOverflowMode { Overflow = 0, OverflowBalanced = 1, Zero = 2 };
using PerEdgeEvaluationModes = PerEdgeValues<SafeAreaEvaluationMode>;
using PerEdgeOverflowModes = PerEdgeValues<SafeAreaOverflowMode>;

// Asked by an authoring-time safe-area simulator to lay out again for a simulated device; the running app
// never calls it.
class INotchSimulatorTarget {
public:
    virtual ~INotchSimulatorTarget() = default;
    virtual void SimulatorUpdate(host::Rect simulatedSafeAreaRelative,
                                 const std::vector<host::Rect>& simulatedCutoutsRelative) = 0;
};

} // namespace Orlind::App::UI

HOST_ENUM_NAMES(Orlind::App::UI::SafeAreaEvaluationMode, {Orlind::App::UI::SafeAreaEvaluationMode::Safe, "Safe"},
                {Orlind::App::UI::SafeAreaEvaluationMode::SafeBalanced, "SafeBalanced"},
                {Orlind::App::UI::SafeAreaEvaluationMode::Zero, "Zero"});
HOST_ENUM_NAMES(Orlind::App::UI::SafeAreaOverflowMode, {Orlind::App::UI::SafeAreaOverflowMode::Overflow, "Overflow"},
                {Orlind::App::UI::SafeAreaOverflowMode::OverflowBalanced, "OverflowBalanced"},
                {Orlind::App::UI::SafeAreaOverflowMode::Zero, "Zero"});
