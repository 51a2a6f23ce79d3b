#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class ContentSizeFitter;
class RectTransform;
class RichTextLabel;
class VerticalLayoutGroup;
} // namespace host

namespace Orlind::App::Layout {

// A text box of a heading, a subheading and a body: when their texts together are taller than the box, the
// heading gives up the excess (its fitter stops fitting it vertically); otherwise the heading fits its text.
class TextBoxResizer : public host::Component {
public:
    host::Ref<host::RichTextLabel> h1, h2, body;
    host::Ref<host::RectTransform> rectTransform;
    host::Ref<host::ContentSizeFitter> fitter;
    host::Ref<host::VerticalLayoutGroup> verticalLayout;

    void Fields(host::FieldVisitor& v) override;
    // Bound to the texts' changes in the scene.
    void RecalculateSize();

protected:
    void Awake() override;
};

} // namespace Orlind::App::Layout
