/*
 * Adds up the measured heights of three texts and compares them with the box's own height.
 * RecalculateSize then either cuts the heading or hands it back to its fitter, and rebuilds the
 * layout at once. Awake fills in references the scene left empty.
 */
#include "app/ui/layout/TextBoxResizer.hpp"

#include <algorithm>

#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/ContentSizeFitter.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Layout {

HOST_REGISTER_COMPONENT(TextBoxResizer, "TextBoxResizer");

void TextBoxResizer::Fields(host::FieldVisitor& v) {
    v.Field("h1", h1);
    v.Field("h2", h2);
    v.Field("body", body);
    v.Field("rectTransform", rectTransform);
    v.Field("fitter", fitter);
    v.Field("verticalLayout", verticalLayout);
}

void TextBoxResizer::Awake() {
    if (!rectTransform)
        rectTransform = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
    if (!fitter)
        if (auto* heading = h1.Get())
            fitter = host::Ref<host::ContentSizeFitter>(heading->GetObject().GetComponent<host::ContentSizeFitter>());
    if (!verticalLayout)
        verticalLayout = host::Ref<host::VerticalLayoutGroup>(GetObject().GetComponent<host::VerticalLayoutGroup>());
}

void TextBoxResizer::RecalculateSize() {
    // A missing label is reported but does not stop the work; the loop below skips it, and also
    // any label that is inactive.
    if (!h1 || !h2 || !body)
        host::Log::Error("Missing references");
    float total = 0;
    for (auto* label : {h1.Get(), h2.Get(), body.Get()})
        if (label && label->GetObject().ActiveInHierarchy())
            total += label->TextBounds().height;
    auto* own = rectTransform.Get();
    if (!own)
        return;
    // Texts of 60, 30 and 150 in a box of 200 exceed it by 40, so a heading with a size delta of
    // 60 is cut to 20.
    float excess = total - own->GetRect().height;
    auto* heading = h1.Get();
    auto* headingFitter = fitter.Get();
    if (excess > 0) {
        // The fitter has to let go first, or the rebuild below would fit the heading to its text
        // again and undo the cut.
        if (headingFitter)
            headingFitter->SetVerticalFit(host::ContentSizeFitter::FitMode::Unconstrained);
        if (auto* headingRect = heading ? heading->GetRectTransform() : nullptr) {
            // A heading never gets a negative height, however often the box is recalculated.
            host::Vector2 size = headingRect->SizeDelta();
            headingRect->SetSizeDelta({size.x, std::max(0.0f, size.y - excess)});
        }
    } else if (headingFitter) {
        headingFitter->SetVerticalFit(host::ContentSizeFitter::FitMode::PreferredSize);
    }
    host::LayoutRebuilder::ForceRebuildLayoutImmediate(*own);
}

} // namespace Orlind::App::Layout
