#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/EnumNames.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App {

// Dims the vector images, raw images and rich-text labels on a set of objects, and restores the colours each
// had before it was first dimmed.
class ChangeGraphicsColor : public host::Component {
public:
    enum class ColorChangeMode { Desaturate = 0, Override = 1 };
    static constexpr float DesaturatedAlpha = 0.2f;

    std::vector<host::Ref<host::SceneObject>> graphics;
    ColorChangeMode colorChangeMode = ColorChangeMode::Desaturate;
    host::Color overrideColor{1, 1, 1, 1};
    // Each component's colour before it was first changed, by instance; never cleared.
    std::map<uint64_t, host::Color> objectOrgColors;

    void ChangeColor();
    void ResetColor();

    void Fields(host::FieldVisitor& v) override;
};

// A title filter button: a click raises OnClick with its filter; it dims while another filter is in use.
class TitleFilterButton : public host::Component {
public:
    enum class TitleFilter { None = 0, Naked = 1, Animated = 2, Interactive = 3, Favourites = 4 };

    TitleFilter filter = TitleFilter::None;
    host::Ref<host::Button> button;
    host::Ref<ChangeGraphicsColor> changeGraphicsColor;
    host::Event<TitleFilter> OnClick;

    void UpdateButtonBasedOnCurrentFilter(TitleFilter currentFilterInUse);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken clickToken_;
};

} // namespace Orlind::App

HOST_ENUM_NAMES(Orlind::App::ChangeGraphicsColor::ColorChangeMode,
                {Orlind::App::ChangeGraphicsColor::ColorChangeMode::Desaturate, "Desaturate"},
                {Orlind::App::ChangeGraphicsColor::ColorChangeMode::Override, "Override"});
HOST_ENUM_NAMES(Orlind::App::TitleFilterButton::TitleFilter,
                {Orlind::App::TitleFilterButton::TitleFilter::None, "None"},
                {Orlind::App::TitleFilterButton::TitleFilter::Naked, "Naked"},
                {Orlind::App::TitleFilterButton::TitleFilter::Animated, "Animated"},
                {Orlind::App::TitleFilterButton::TitleFilter::Interactive, "Interactive"},
                {Orlind::App::TitleFilterButton::TitleFilter::Favourites, "Favourites"});
