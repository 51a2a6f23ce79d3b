#pragma once
#include <string>

#include "app/ui/themes/Theme.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace Orlind::App::Themes {

// Recolours one component (its target) with its role's colour of the active theme; without an entry for
// its role, or in the light look, with the colour the target had when this element was created.
class ThemeElement : public host::Component {
public:
    host::Ref<host::Component> target;
    ThemeElementClass themeElementClass;

    ThemeElementClassDataPtr activeElementClass;
    ThemeElementClassDataPtr defaultElementClass;

    // Writes the colour for `theme` unless it was the last one written; std::out_of_range for an
    // unsupported target.
    void Apply(const ThemePtr& theme);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    host::EventToken token_;
};

} // namespace Orlind::App::Themes
