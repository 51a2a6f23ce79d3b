#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"

namespace Wendle::Engine {

class PageManager;

// Turns the pages of the PageManager on its object: a tap at the left or right part of the screen (unless it
// lands on interactive artwork or on the interface), or a horizontal swipe, as the book sets it.
class PageNavigation : public host::Component {
public:
    enum class NavigationMethod { Tap = 0, Swipe = 1, Custom = 2 };

    NavigationMethod pageNavigationMethod = NavigationMethod::Tap;
    // Width of each tap zone in percent of half the screen width (0 to 50; at 50 each zone is a full half).
    float tapAreaInsert = 50;
    // How far (in pixels) a finger moves sideways to turn a page.
    float requiredSwipeDistance = 50;
    // Outline colours of the zones in the authoring editor.
    host::Color PreviousPageGizmoColor{1, 0.35f, 0.5f, 0.15f};
    host::Color NextPageGizmoColor{0.35f, 1, 0.5f, 0.15f};

    void Fields(host::FieldVisitor& v) override;

    // What a tap at that screen point does: -1 the previous page, 1 the next page, 0 nothing (zones only; the
    // artwork and interface checks come first in the tap check).
    static int TapZone(float x, int screenWidth, float tapAreaInsert);
    // What a swipe of that horizontal distance (end minus start) does, as TapZone.
    static int SwipeTurn(float distance, float requiredSwipeDistance);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void TapCheck();
    void SwipeCheck();
    void Turn(int direction);
    // The point lands on interactive artwork or on the interface.
    static bool Covered(host::Vector2 point);

    host::Ref<PageManager> pageManager_;
    int swipeStartTouchIndex = -1;
    host::Vector2 swipeStart{};
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::PageNavigation::NavigationMethod,
                {Wendle::Engine::PageNavigation::NavigationMethod::Tap, "Tap"},
                {Wendle::Engine::PageNavigation::NavigationMethod::Swipe, "Swipe"},
                {Wendle::Engine::PageNavigation::NavigationMethod::Custom, "Custom"});
