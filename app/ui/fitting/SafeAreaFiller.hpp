#pragma once
#include "device/Device.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"

namespace Orlind::App::UI {

// Extends a panel over the covered margins of the edges it fills, from the offsets it had when created, so
// the fill never accumulates. It refreshes after every frame's updates and changes the panel only when the
// safe area changed.
class SafeAreaFiller : public host::Component {
public:
    host::Ref<host::RectTransform> Panel;
    host::PixelRect LastSafeArea{};
    bool FillTop = true;
    bool FillRight = true;
    bool FillButtom = true;
    bool FillLeft = true;

    void Fields(host::FieldVisitor& v) override;
    void Refresh();
    // How often the panel's offsets were set (tests).
    int AppliedCount() const { return applied_; }

protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    float CanvasScale();
    host::Vector2 originalOffsetMin{};
    host::Vector2 originalOffsetMax{};
    host::Ref<host::Canvas> canvas;
    bool canvasLooked_ = false;
    int applied_ = 0;
};

} // namespace Orlind::App::UI
