#pragma once
#include <optional>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace Orlind::App::Screens {

// Stretches a screen over its parent canvas (when created, when enabled and on every horizontal layout
// pass, claiming the rect's placement while enabled), and when created deactivates the screens that are
// not shown first. It runs before the components without an execution order, so on a screen's root its
// start rule comes before the screen controller registers (and deactivates) the screen: a screen that is
// not first stays active when it is opened for the first time.
class AppScreenController : public host::Component, public host::ILayoutSelfController {
public:
    bool keepActive = false;
    host::Vector2 editorPosition{};
    bool editorPreviewCenterPosition = false;

    std::optional<int> ExecutionOrder() const override { return 1; }
    void Fields(host::FieldVisitor& v) override;

    void SetLayoutHorizontal() override { Layout(); }
    void SetLayoutVertical() override {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Layout();
};

} // namespace Orlind::App::Screens
