/*
 * Keeps a row of dot children in step with a page count and a current page. The setters only store
 * values and raise a flag, so several changes before an Update cost one rebuild. Rebuild reuses
 * the dots it has, adds or removes the difference, then writes every dot's state.
 */
#include "app/ui/carousels/PageDotIndicator.hpp"

#include <algorithm>

#include "animation/Animator.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneFile.hpp"

namespace Orlind::App::Carousels {

HOST_REGISTER_COMPONENT(CarouselDotController, "CarouselDotController");
HOST_REGISTER_COMPONENT(PageDotIndicator, "PageDotIndicator");

namespace {
// More dots than any carousel has pages; a hostile size cannot fill memory.
constexpr int MaxDots = 64;
} // namespace

void CarouselDotController::SetDotActive(bool value) {
    active_ = value;
    if (auto* animator = GetObject().GetComponent<host::Animator>()) {
        animator->SetBool("IsActive", value);
        animator->SetBool("IsReady", true);
    }
}

void PageDotIndicator::Fields(host::FieldVisitor& v) {
    v.Field("dotsPrefab", dotsPrefab);
    v.Field("targetSize", targetSize);
    v.Field("targetIndex", targetIndex);
}

void PageDotIndicator::SetIndicatorSize(int size) {
    // A size of 1 gives 0 dots, 5 gives 5 and 100 gives 64.
    targetSize = size < 2 ? 0 : std::min(size, MaxDots);
    requireRebuild = true;
}

void PageDotIndicator::SetIndicatorActive(int index) {
    targetIndex = index;
    requireRebuild = true;
}

void PageDotIndicator::Update() {
    if (requireRebuild)
        Rebuild();
}

void PageDotIndicator::Rebuild() {
    requireRebuild = false;
    auto& own = GetObject();
    // targetSize can also be set directly as a field, so it is clamped again: -3 becomes 0.
    const size_t wanted = static_cast<size_t>(std::clamp(targetSize, 0, MaxDots));
    // A copy, because SetParent changes the child list during the loop.
    std::vector<host::SceneObject*> dots(own.Children().begin(), own.Children().end());
    while (dots.size() > wanted) {
        // Out of the row first, so that a destroy that completes later is not counted as a dot.
        dots.back()->SetParent(nullptr);
        host::Destroy(dots.back());
        dots.pop_back();
    }
    auto* prefab = dotsPrefab.Get();
    // Without a prefab the row keeps the dots it already has.
    while (prefab && dots.size() < wanted) {
        auto& dot = host::Instantiate(*prefab, &own);
        dot.SetActive(true);
        dots.push_back(&dot);
    }
    // IsActive is true for the dots other than the current one: three dots with targetIndex 1 get
    // true, false, true.
    for (size_t i = 0; i < dots.size(); ++i)
        if (auto* c = dots[i]->GetComponent<CarouselDotController>())
            c->SetDotActive(static_cast<int>(i) != targetIndex);
}

} // namespace Orlind::App::Carousels
