/*
 * Dims graphics, restores their colours, and ties this to filter buttons. ChangeColor and
 * ResetColor visit the same objects and share objectOrgColors, which maps a component's instance
 * id to its colour before the first dimming. TitleFilterButton finds its button and dimmer in
 * Awake, passes clicks on while enabled, and dims or restores when told which filter is in use.
 */
#include "app/ui/booktypes/ChangeGraphicsColor.hpp"

#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(ChangeGraphicsColor, "Orlind.App.ChangeGraphicsColor");
HOST_REGISTER_COMPONENT(TitleFilterButton, "Orlind.App.TitleFilterButton");

namespace {

// Slot in the upper 32 bits, generation in the lower: slot 3 with generation 2 gives 12884901890.
// A component that reuses a slot under another generation therefore gets its own key.
uint64_t InstanceId(const host::Component& c) {
    const host::Handle h = c.GetHandle();
    return static_cast<uint64_t>(h.slot) << 32 | h.generation;
}

// The graphics a dimming visits on one object: a vector image, a raw image and a rich-text label.
template <class Visit> void VisitGraphics(const std::vector<host::Ref<host::SceneObject>>& objects, Visit visit) {
    for (const auto& ref : objects) {
        host::SceneObject* object = ref.Get();
        if (!object)
            continue;
        // Separate tests and no else, so an object carrying several of these has each one visited.
        if (auto* g = object->GetComponent<host::VectorImage>())
            visit(*g);
        if (auto* g = object->GetComponent<host::RawImage>())
            visit(*g);
        if (auto* g = object->GetComponent<host::RichTextLabel>())
            visit(*g);
    }
}

} // namespace

void ChangeGraphicsColor::Fields(host::FieldVisitor& v) {
    v.Field("graphics", graphics);
    v.Field("colorChangeMode", colorChangeMode);
    v.Field("overrideColor", overrideColor);
}

void ChangeGraphicsColor::ChangeColor() {
    VisitGraphics(graphics, [this](host::Graphic& g) {
        // try_emplace keeps an existing entry, so a second dimming does not record the dimmed
        // colour as the original.
        objectOrgColors.try_emplace(InstanceId(g), g.GetColor());
        if (colorChangeMode == ColorChangeMode::Override) {
            g.SetColor(overrideColor);
        } else {
            host::Color c = g.GetColor();
            // Alpha is set, not multiplied, so repeated calls do not fade further: (1, 0.5, 0, 1)
            // becomes (1, 0.5, 0, 0.2) and stays there.
            c.a = DesaturatedAlpha;
            g.SetColor(c);
        }
    });
}

void ChangeGraphicsColor::ResetColor() {
    VisitGraphics(graphics, [this](host::Graphic& g) {
        // A graphic that was never dimmed has no entry and keeps its colour.
        if (auto it = objectOrgColors.find(InstanceId(g)); it != objectOrgColors.end())
            g.SetColor(it->second);
    });
}

void TitleFilterButton::Fields(host::FieldVisitor& v) {
    v.Field("filter", filter);
}

void TitleFilterButton::Awake() {
    button = host::Ref<host::Button>(GetComponent<host::Button>());
    changeGraphicsColor = host::Ref<ChangeGraphicsColor>(GetComponent<ChangeGraphicsColor>());
}

void TitleFilterButton::OnEnable() {
    if (auto* b = button.Get()) {
        host::Ref<TitleFilterButton> self(this);
        clickToken_ = b->onClick.Subscribe([self] {
            if (self)
                self->OnClick.Raise(self->filter);
        });
    }
}

void TitleFilterButton::OnDisable() {
    if (auto* b = button.Get())
        b->onClick.Unsubscribe(clickToken_);
}

void TitleFilterButton::UpdateButtonBasedOnCurrentFilter(TitleFilter currentFilterInUse) {
    auto* dimmer = changeGraphicsColor.Get();
    if (!dimmer)
        return;
    // None means no filter is in use, so no button dims. A button for Animated dims while
    // Interactive is in use and is restored on Animated or None.
    if (currentFilterInUse != TitleFilter::None && currentFilterInUse != filter)
        dimmer->ChangeColor();
    else
        dimmer->ResetColor();
}

} // namespace Orlind::App
