#pragma once
#include <array>

#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class RichTextLabel;
} // namespace host

namespace Orlind::App::Scrolling {

// A sample cell of uneven widths: shows "Cell " and its index, is named so, and prefers the width
// randomWidths[|index| mod 3] (its own layout element).
class ScrollIndexCallback2 : public host::Component, public IRondelScrollCell {
public:
    static constexpr std::array<float, 3> randomWidths{100, 150, 50};

    host::Ref<host::RichTextLabel> text;

    void Fields(host::FieldVisitor& v) override;
    void ScrollCellIndex(int index) override;
};

} // namespace Orlind::App::Scrolling
