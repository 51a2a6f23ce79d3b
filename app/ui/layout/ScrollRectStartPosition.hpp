#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class ScrollRect;
}

namespace Orlind::App::Layout {

// Whenever it is enabled, its scroll view shows the content's top right (normalised position (1, 1)).
class ScrollRectStartPosition : public host::Component {
public:
    host::Ref<host::ScrollRect> thisScrollRect;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
};

// Shows the picture on its object exactly while the content of its scroll view has moved up past
// `magnitudeToShow` (anchored y), for example a "back to top" hint.
class ConditionalShow : public host::Component {
public:
    host::Ref<host::ScrollRect> targetScrollRect;
    float magnitudeToShow = 0.01f;
    void Fields(host::FieldVisitor& v) override;
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Ref<host::ScrollRect> listened_;
    host::EventToken token_;
};

} // namespace Orlind::App::Layout
