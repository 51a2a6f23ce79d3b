#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class ScrollRect;
}

namespace Orlind::App::Carousels {

class ScrollRectAddon;

// A button that sends its pager to the last page from the first half and to the first page from the
// second; its animator's "scrollRectPosition" follows the position along the axis.
class ScrollRectNavigateButton : public host::Component {
public:
    host::Ref<ScrollRectAddon> scrollRectAddon;
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float AxisPosition() const;
    void Clicked();

    host::Ref<host::ScrollRect> listened_;
    host::EventToken positionToken_;
    host::EventToken clickToken_;
};

} // namespace Orlind::App::Carousels
