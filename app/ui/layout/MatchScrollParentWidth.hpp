#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class RectTransform;
class ScrollRect;
} // namespace host

namespace Orlind::App::Layout {

// Keeps its rect as wide as the scroll view it sits in (the nearest one above it).
class MatchScrollParentWidth : public host::Component {
public:
    host::Ref<host::ScrollRect> scrollRect;
    host::Ref<host::RectTransform> rectTransform;
    host::Ref<host::RectTransform> scrollParentRectTransform;

    void Fields(host::FieldVisitor& v) override;
    void FixWidth();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    host::EventToken sizeToken_;
};

} // namespace Orlind::App::Layout
