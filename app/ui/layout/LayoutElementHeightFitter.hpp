#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class LayoutElement;
}

namespace Orlind::App::Layout {

// On its first frame, gives the nearest layout element (on its object or above) its own rect's height as the
// preferred height.
class LayoutElementHeightFitter : public host::Component {
public:
    host::Ref<host::LayoutElement> thisLayoutElement;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
};

// On its first frame, gives its layout element the preferred height screen width / screen height x 1365.33,
// the height a video of the screen's shape takes in the reference layout.
class VideoHeightAdjustments : public host::Component {
public:
    static constexpr float ReferenceHeight = 1365.33f;
    host::Ref<host::LayoutElement> thisLayoutElement;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
};

} // namespace Orlind::App::Layout
