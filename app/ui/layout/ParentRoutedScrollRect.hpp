#pragma once
#include "objects/Ref.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Layout {

// A scroll view inside another one that hands drags across its own direction to the parent: at the start of
// a drag, a view that does not scroll horizontally gives a mostly horizontal drag to the parent; one that
// scrolls vertically keeps the rest; a horizontal-only view gives a mostly vertical drag to the parent. The
// routed drag's moves and end go to the parent (to nobody when there is none); the end clears the routing.
// The start of a possible drag goes to the parent and then to this view.
class ParentRoutedScrollRect : public host::ScrollRect {
public:
    host::Ref<host::ScrollRect> parentScrollRect;
    bool routeToParent = false;

    void OnInitializePotentialDrag(host::PointerEventData& data) override;
    void OnBeginDrag(host::PointerEventData& data) override;
    void OnDrag(host::PointerEventData& data) override;
    void OnEndDrag(host::PointerEventData& data) override;
};

// The nested view that finds its parent (the nearest scroll view above it) when created, and also gives the
// parent every turn of the mouse wheel.
class SubScrollRect : public ParentRoutedScrollRect {
public:
    void Fields(host::FieldVisitor& v) override;
    void OnScroll(host::PointerEventData& data) override;

protected:
    void Awake() override;
};

// The nested view whose parent is set in the scene; the mouse wheel scrolls the view itself.
class ScrollRectNested : public ParentRoutedScrollRect {
public:
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Orlind::App::Layout
